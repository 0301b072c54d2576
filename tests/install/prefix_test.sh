#!/usr/bin/env bash
# The game installed under a prefix is whole and depends on no path fixed at
# build time: the install holds exactly the files it should, and once the
# tree is moved elsewhere the program there finds the data it was installed
# with, plays and draws what the build does, and its window finds the sound
# module in ../lib/skurrow.
# Usage: prefix_test.sh <cmake> <build folder> <source folder>
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"

install_to "$work/first"
diff <(installed_files) <(files_under "$work/first") >&2 ||
  fail "the install holds other files than expected (< expected, > installed)"
[ -x "$work/first/bin/skurrow" ] || fail "bin/skurrow is not executable"

moved=$work/elsewhere
mv "$work/first" "$moved"

headless_run "$moved/bin/skurrow" "$moved/share/skurrow" installed
same_run installed
# Without --data-dir the program finds the data it was installed with by
# itself; the player's folders it makes go to a home of the test's own.
export XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_DATA_DIRS=$work/home/none
headless_run "$moved/bin/skurrow" "" found
same_run found

# The window, started as the menu entry starts it, loads the sound module
# when its first picture is on its way: from the program's own folder or,
# installed, from ../lib/skurrow. No display is needed for that; Qt's
# offscreen platform paints too.
module=$moved/lib/skurrow/libskurrow_sound.so
QT_QPA_PLATFORM=offscreen "$moved/bin/skurrow" >"$work/window.out" 2>"$work/window.err" &
game=$!
for _ in $(seq 600); do
  if grep -qF "$module" "/proc/$game/maps" 2>/dev/null || grep -q "no sound" "$work/window.err" ||
    ! kill -0 "$game" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
loaded=no
grep -qF "$module" "/proc/$game/maps" 2>/dev/null && loaded=yes
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
[ "$loaded" = yes ] || { cat "$work/window.err" >&2; fail "the installed window did not load $module"; }
