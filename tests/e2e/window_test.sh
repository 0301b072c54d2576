#!/usr/bin/env bash
# Drives the real program in an X server as a player would: title screen,
# a game started by clicking the Grass icon, pause and resume through the
# menu with the keyboard, and File, Exit, which keeps the game and ends.
# Checks the pictures on the way, the exit code and the files left in the
# data folder.
# Usage: window_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
source "$(dirname "$0")/common.sh"

"$bin/skurrow" --screen 240x320 --data-dir "$data" --seed 7 >"$work/out.log" 2>&1 &
game=$!
timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window"
sleep 1.5

# The title screen: grey ground, the Grass icon at (10, 244) .. (49, 283).
shot title
[ "$(pixel title 5 120)" = "808080" ] || fail "title screen ground is $(pixel title 5 120), not grey"
[ "$(pixel title 30 265)" != "808080" ] || fail "no Grass icon on the title screen"
[ -s "$data/skurrow.dat" ] || fail "no high-score table written at start-up"

# Start a game by clicking the Grass icon.
xdotool mousemove 30 265 click 1
sleep 1.5
shot playing
convert "$work/playing.png" -crop 70x80+170+0 +repage -unique-colors txt:- | grep -qi "#00FF00" ||
  fail "no green Grass minimap in the top-right corner"
[ "$(pixel playing 10 285)" != "808080" ] || fail "no object panel along the bottom"

# Pause through the menu with the keyboard: the white box in the middle.
xdotool key alt+o
sleep 0.5
xdotool key p
sleep 1
shot paused
[ "$(white_share paused 150x80+40+105)" -ge 90 ] || fail "no pause box after Options, Pause"
# Resume: the next ticks draw the play field over the box.
xdotool key alt+o
sleep 0.5
xdotool key p
sleep 1
shot resumed
[ "$(white_share resumed 150x80+40+105)" -le 50 ] || fail "the pause box stayed after resuming"

# File, Exit during a game keeps it to be resumed and ends the program with
# code 0, asking nothing.
xdotool key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  fail "the program did not end after File, Exit"
fi
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(stat -c %s "$data/skurrow.dat")" -eq 520 ] || fail "skurrow.dat is not 520 bytes"
head -c 8 "$data/skurrow.sav" | grep -q "SKURSAV" || fail "the game was not kept in skurrow.sav"
[ ! -e "$data/skurrow.opt" ] || fail "options written without a sound toggle"
echo "window end-to-end: passed"
