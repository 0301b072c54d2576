#!/usr/bin/env bash
# The real program on a large desktop with a window manager (openbox), as a
# player meets it: the window starts at a whole-number scale of at least 3
# on a 3840 x 2160 screen, F11 fills the screen with a picture of whole
# pixel blocks, another window taking the focus freezes the game with its
# pause box, and the close box during a game keeps it for the next start,
# where Ctrl+R resumes it and a new set enters its score instead.
# Usage: desktop_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
XVFB_SCREEN=3840x2160x24
source "$(dirname "$0")/common.sh"
# The desktop's files stay in the work folder; the player's own are never read.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
sleep 1

"$bin/skurrow" --data-dir "$data" --seed 7 >"$work/out.log" 2>&1 &
game=$!
window=$(timeout 60 xdotool search --sync --name "^HandheldSkurrow!$" | head -n 1) || fail "no window"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge $((3 * 640)) ] || fail "the window starts ${WIDTH} wide on a 3840 x 2160 screen, under scale 3"
[ $((WIDTH % 640)) -eq 0 ] || fail "the window is ${WIDTH} wide, not a whole number of 640s"

# The Grass set from the keyboard, then full screen.
xdotool windowactivate --sync "$window"
xdotool key F2
sleep 1
xdotool key F11
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 3840 ] && [ "$HEIGHT" -eq 2160 ] || fail "full screen is ${WIDTH}x${HEIGHT}, not the screen's size"

# The picture: what is left when the black around it is trimmed, below the
# menu bar (rows 60 on). Paused, so that it stands still for the picture.
xdotool key p
sleep 1
xwd -root -silent | convert xwd:- -crop 3840x2100+0+60 +repage "$work/full.png"
box=$(convert "$work/full.png" -bordercolor black -border 1 -format "%@" info:)
# WxH+X+Y of the trimmed part of the screen below row 160: the picture.
pw=${box%%x*}
rest=${box#*x}
ph=${rest%%+*}
px=$(echo "$box" | cut -d+ -f2)
py=$(echo "$box" | cut -d+ -f3)
scale=$((pw / 640))
[ "$scale" -ge 3 ] && [ $((pw % 640)) -eq 0 ] || fail "the picture is $pw wide, not a whole scale of 640"
convert "$work/full.png" -crop "${pw}x$((ph - ph % scale))+$((px - 1))+$((py - 1))" +repage "$work/picture.png"
convert "$work/picture.png" -sample "$((pw / scale))x$(((ph - ph % scale) / scale))!" -sample "${pw}x$((ph - ph % scale))!" \
  "$work/again.png"
differ=$(compare -metric AE "$work/picture.png" "$work/again.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the picture at scale $scale is not whole blocks: $differ pixels change when shrunk and enlarged"

# Back in a window and playing; another window takes the focus.
xdotool key Escape
sleep 1
xdotool key p
sleep 1
xmessage -geometry +10+10 "another program" >/dev/null 2>&1 &
other=$(timeout 30 xdotool search --sync --name "^xmessage$" | head -n 1) || fail "no second window"
xdotool windowactivate --sync "$other"
sleep 1.5
shot() {
  xwd -id "$window" -silent | convert xwd:- "$work/$1.png"
}
shot away1
sleep 1
shot away2
differ=$(compare -metric AE "$work/away1.png" "$work/away2.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the game went on with another window focused ($differ pixels changed in 1 s)"
eval "$(xdotool getwindowgeometry --shell "$window")"
white=$(convert "$work/away2.png" -gravity center -crop 150x80+0+0 +repage -fill black +opaque white \
  -format "%[fx:int(mean*100)]" info:)
[ "$white" -ge 50 ] || fail "no pause box after the focus went to another window (white share $white %)"
# Coming back does not resume it.
xdotool windowactivate --sync "$window"
sleep 1
shot back1
sleep 1
shot back2
differ=$(compare -metric AE "$work/back1.png" "$work/back2.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the game resumed by itself when its window came back"

# The close box during a game keeps it and leaves without a question.
# Paused first, so that its picture stands still to be compared.
shot closing
xdotool key alt+F4
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the program did not end at the close box during a game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
[ -f "$data/skurrow.sav" ] || fail "no skurrow.sav after closing during a game"

# The next start offers it; Ctrl+R brings it back, paused as it was, with
# the same picture.
starts=1
start_again() {
  starts=$((starts + 1))
  "$bin/skurrow" --data-dir "$data" --seed 9 >"$work/out$starts.log" 2>&1 &
  game=$!
  window=$(timeout 60 xdotool search --sync --name "^HandheldSkurrow!$" | head -n 1) || fail "no window at the next start"
  sleep 1.5
  xdotool windowactivate --sync "$window"
}
start_again
xdotool key ctrl+r
sleep 1
shot resumed
differ=$(compare -metric AE "$work/closing.png" "$work/resumed.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the resumed game does not show what was closed ($differ pixels differ)"
xdotool key ctrl+q
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "Ctrl+Q during a game did not end the program"
wait "$game" || true

# A kept game of 9120 points (made by a headless run), and Grass started
# instead: the score goes into the table before the new game replaces it.
rm -f "$data/skurrow.sav"
"$bin/skurrow" --headless --data-dir "$data" --set 1 --seed 3 --ticks 1500 --autoplay \
  --save-game "$data/skurrow.sav" >/dev/null 2>&1 || fail "no headless game to keep"
start_again
xdotool key F2
sleep 1
od -An -t d4 -j 48 -N 4 "$data/skurrow.dat" | grep -qw 9120 || fail "the kept game's 9120 points are not first in the table"
xdotool key p
xdotool key ctrl+q
wait "$game" || true

# A quiet terminal at every start: nothing but, at most once, the line
# saying that there is no audio device.
cp "$work/out.log" "$work/out1.log"
for n in $(seq "$starts"); do
  others=$(grep -v "^skurrow: no sound: no audio device found$" "$work/out$n.log" || true)
  [ -z "$others" ] || fail "the terminal got at start $n: $others"
  [ "$(grep -c "no audio device" "$work/out$n.log" || true)" -le 1 ] || fail "no audio device said more than once"
done
echo "desktop end-to-end: passed"
