#!/usr/bin/env bash
# An installed game keeps the player's files in the player's own folders:
# installed to a fresh prefix, it reads its data from the prefix's share
# folder, writes the high-score table under XDG_DATA_HOME and the options
# under XDG_CONFIG_HOME, finds both again after a restart, and never writes
# a byte into the prefix.
# Usage: installed_test.sh <cmake> <build folder> <source folder> <bin folder>
set -euo pipefail

cmake=$1
build=$2
source_dir=$3
bin=$4
source "$(dirname "$0")/common.sh"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed"
game=$prefix/bin/skurrow
[ -x "$game" ] || fail "no $game"
export XDG_DATA_HOME=$work/xdg-data
export XDG_CONFIG_HOME=$work/xdg-config
table=$XDG_DATA_HOME/skurrow/skurrow.dat
options=$XDG_CONFIG_HOME/skurrow/skurrow.opt
sums() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
sums >"$work/before.sums"

# Where the installed program looks.
"$game" --paths >"$work/paths.txt"
grep -q "^data: *$prefix/share/skurrow/" "$work/paths.txt" || fail "data not from the prefix: $(cat "$work/paths.txt")"
grep -q "^scores: *$table\$" "$work/paths.txt" || fail "table not in XDG_DATA_HOME: $(cat "$work/paths.txt")"
grep -q "^options: *$options\$" "$work/paths.txt" || fail "options not in XDG_CONFIG_HOME"

# A first start in the window: the default table on the board, written to
# the player's folder.
window_shot() {  # window_shot <name> [keys...]: start the window, screenshot the title, run the keys, exit
  local name=$1
  shift
  QT_QPA_PLATFORM=xcb "$game" --screen 240x320 --seed 7 >"$work/window-$name.log" 2>&1 &
  local pid=$!
  timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window"
  sleep 1.5
  shot "$name"
  # A click on the title screen's ground (no icon there) gives the window
  # the keyboard.
  xdotool mousemove 120 150 click 1
  sleep 0.5
  for key in "$@" alt+f x; do
    xdotool key "$key"
    sleep 0.5
  done
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after File, Exit"
  wait "$pid" || fail "the window ended with an error: $(cat "$work/window-$name.log")"
}
window_shot first
[ "$(stat -c %s "$table")" -eq 520 ] || fail "no default table written to $table"

# A headless game without --data-dir, won and then aborted: its score is
# entered into the table in the player's folder.
cp "$source_dir/tests/e2e/scripts/clear_grass.txt" "$work/script.txt"
echo "400 abort" >>"$work/script.txt"
QT_QPA_PLATFORM=offscreen "$game" --headless --set 0 --seed 3 --ticks 420 --census --script "$work/script.txt" \
  >"$work/headless.txt" 2>"$work/headless.err" || fail "headless run failed: $(cat "$work/headless.err")"
grep -q "^cleared tick=337 level=0 seconds=37 score=880" "$work/headless.txt" || fail "the scripted game went otherwise"
[ "$(stat -c %s "$table")" -eq 520 ] || fail "no 520-byte table at $table"
score=$(od -An -t d4 -j 48 -N 4 "$table" | tr -d ' ')
[ "$score" = 880 ] || fail "the table's first score is $score, not 880"

# The window again: the table is read from the player's folder, the new
# score on the board's first row and the old first score one row down, and
# the sound switch is saved there.
window_shot again alt+o s
board_row() {  # board_row <shot> <row>: the score column of a row of the board (rows 16 pixels apart here)
  convert "$work/$1.png" -crop "60x18+138+$((66 + 16 * $2))" +repage "$work/$1-row$2.png"
  convert "$work/$1-row$2.png" rgb:- | sha256sum | cut -c1-16
}
[ "$(board_row first 0)" != "$(board_row again 0)" ] || fail "the board's first row did not change after the game"
[ "$(board_row first 0)" = "$(board_row again 1)" ] || fail "the old first score is not one row down on the board"
score=$(od -An -t d4 -j 48 -N 4 "$table" | tr -d ' ')
[ "$score" = 880 ] || fail "after a restart the table's first score is $score, not 880"
[ "$(stat -c %s "$options")" -eq 28 ] || fail "no 28-byte options file at $options"
[ "$(od -An -t d4 -N 4 "$options" | tr -d ' ')" = 0 ] || fail "the sound switch was not saved as off"

# Nothing was written into the prefix.
sums >"$work/after.sums"
cmp -s "$work/before.sums" "$work/after.sums" || fail "the prefix changed: $(diff "$work/before.sums" "$work/after.sums")"
echo "installed files end-to-end: passed"
