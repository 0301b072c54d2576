#!/usr/bin/env bash
# The maze editor in an X server, as a player opens it: `--edit` on a copy of
# the shipped mazes, a cell painted with the keys, a play-test left with Esc,
# and Ctrl+S; the file then holds the painted cell and the rest as it was.
# With SKURROW_SHOTS=DIR the editor's window is kept there as editor.png,
# the picture in the README.
# Usage: editor_test.sh <folder holding skurrow and its data files> <a pack>
set -euo pipefail

bin=$1
shipped=$2
source "$(dirname "$0")/common.sh"

pack=$work/mine.pack
cp "$shipped" "$pack"
"$bin/skurrow" --data-dir "$data" --seed 3 --edit "$pack" >"$work/out.log" 2>&1 &
editor=$!
window=$(timeout 60 xdotool search --sync --name "Maze Editor" | head -1) || fail "no editor window"
sleep 1.5
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
frame() {  # frame <name>: the editor's window as a PNG
  xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"
}
frame opened
[ "$(convert "$work/opened.png" -format "%[fx:int(standard_deviation*1000)]" info:)" -gt 50 ] ||
  fail "the editor shows no maze"
if [ -n "${SKURROW_SHOTS:-}" ]; then
  cp "$work/opened.png" "$SKURROW_SHOTS/editor.png"
fi

# The cursor starts on cell (16, 16): the tunnel brush, one step right, paint.
xdotool key t Right space
sleep 0.5
# A play-test and back: the maze under edit is not changed by it.
xdotool key F5
sleep 2
xdotool key Escape
sleep 1
xdotool key ctrl+s
for _ in $(seq 50); do
  grep -q "maze:" "$pack" 2>/dev/null && ! cmp -s "$pack" "$shipped" && break
  sleep 0.1
done
# Row 16 of the first maze is the 17th line after its title; column 17 is
# its 18th character.
row=$(awk '/^maze:/ { n++; line = 0; next } n == 1 && !/^;/ { if (line++ == 16) { print; exit } }' "$pack")
[ "${row:17:1}" = "=" ] || fail "cell (17, 16) is '${row:17:1}', not the tunnel painted: $row"
changed=$(diff <(grep -v '^;' "$shipped") <(grep -v '^;' "$pack") | grep -c '^>' || true)
[ "$changed" -eq 1 ] || fail "$changed lines changed, not the one painted"

xdotool key ctrl+w
for _ in $(seq 50); do
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$editor" 2>/dev/null && fail "the editor did not close after Ctrl+W"
status=0
wait "$editor" || status=$?
[ "$status" -eq 0 ] || fail "the editor ended with code $status"
echo "editor: ok"
