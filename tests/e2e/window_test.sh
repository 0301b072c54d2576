#!/usr/bin/env bash
# Drives the real program in an X server as a player would: title screen,
# a game started by clicking the Grass icon, pause and resume through the
# menu with the keyboard, and File, Exit. Checks the pictures on the way, the
# exit code and the files left in the data folder.
# Usage: window_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

data=$work/data
mkdir -p "$data"
cp "$bin"/level.lvl "$bin"/*.bmp "$bin"/*.WAV "$data"/

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A private X server on a free display.
exec 3<> >(true)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
read -r -t 10 number <&3 || fail "Xvfb did not start"
export DISPLAY=:$number
# The test runner may ask Qt for its offscreen platform; this program needs X.
export QT_QPA_PLATFORM=xcb

shot() {  # shot <name>: the game's 240 x 294 window as a PNG
  xwd -root -silent | convert xwd:- -crop 240x294+0+0 +repage "$work/$1.png"
}
pixel() {  # pixel <name> <x> <y>: RRGGBB
  convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
white_share() {  # white_share <name> <w>x<h>+<x>+<y>: share of pure white pixels, in percent
  convert "$work/$1.png" -crop "$2" +repage -fill black +opaque white -format "%[fx:int(mean*100)]" info:
}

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

# File, Exit ends the program with code 0.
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
[ ! -e "$data/skurrow.opt" ] || fail "options written without a sound toggle"
echo "window end-to-end: passed"
