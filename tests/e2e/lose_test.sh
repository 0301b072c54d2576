#!/usr/bin/env bash
# A game lost in the real window: the rats' notice, the name asked for a new
# high score, the board on the title screen, and the table kept on disk.
# Usage: lose_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
source "$(dirname "$0")/common.sh"

# A board of ten games that scored nothing on the first level: a lost game
# on a later level, even without points, goes to the top.
entry() {
  printf 'n\0o\0b\0o\0d\0y\0'
  head -c 32 /dev/zero  # rest of the 22 name units
  head -c 8 /dev/zero   # level, padding, score
}
for _ in $(seq 10); do entry; done >"$data/skurrow.dat"
[ "$(stat -c %s "$data/skurrow.dat")" -eq 520 ] || fail "test table is not 520 bytes"

# Hell, fast: its rats start grown up and overrun the maze within seconds.
"$bin/skurrow" --screen 240x320 --data-dir "$data" --seed 5 --tick-ms 5 >"$work/out.log" 2>&1 &
game=$!
timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window"
sleep 1
xdotool mousemove 210 265 click 1

# Without a window manager a new window gets the keyboard only when given it.
notice=$(timeout 60 xdotool search --sync --name "We win!") || fail "no lost-game notice"
sleep 0.5
xdotool windowfocus --sync "$notice"
xdotool key Return
asked=$(timeout 60 xdotool search --sync --name "Good Score!") || fail "no name asked for the new high score"
sleep 0.5
xdotool windowfocus --sync "$asked"
xdotool type --delay 20 "Whiskers"
xdotool key Return
sleep 1

# Entry 0 now holds the name, level 30 and the score of the lost game.
name=$(head -c 16 "$data/skurrow.dat" | tr -d '\0')
[ "$name" = "Whiskers" ] || fail "entry 0 is named '$name'"
level=$(od -An -tu2 -j44 -N2 "$data/skurrow.dat" | tr -d ' ')
[ "$level" -ge 30 ] || fail "entry 0 has level $level"
# The title screen is back, on its grey ground.
shot title
[ "$(pixel title 5 120)" = "808080" ] ||
  fail "the title screen did not come back"

xdotool mousemove 120 150 click 1
xdotool key alt+f
sleep 0.5
xdotool key x
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"

# A new start reads the same board.
"$bin/skurrow" --screen 240x320 --data-dir "$data" >"$work/out2.log" 2>&1 &
game=$!
timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window on the second start"
sleep 1
name=$(head -c 16 "$data/skurrow.dat" | tr -d '\0')
[ "$name" = "Whiskers" ] || fail "the board was not kept: entry 0 is '$name'"
xdotool mousemove 120 150 click 1
xdotool key alt+f
sleep 0.5
xdotool key x
wait "$game"
echo "lose end-to-end: passed"
