#!/usr/bin/env bash
# A game played in the real window and recorded, then replayed without a
# window: the same census for every tick, the entry the game made printed
# (the table itself untouched: a replay is watched, never played), and the
# same picture at a tick the window was paused on. Then the replay watched
# in a window, whatever its viewer does, and the replays the program must
# refuse, each with its line and exit code 2.
# Usage: replay_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
source "$(dirname "$0")/common.sh"

replay_data=$work/replay-data
mkdir -p "$replay_data"
cp "$data"/* "$replay_data"/

# The computer player plays alongside the mouse and the menus, so that the
# game scores enough for the table whatever the rats do.
"$bin/skurrow" --screen 240x320 --data-dir "$data" --seed 7 --tick-ms 60 --autoplay --census \
  --record "$work/game.replay" >"$work/window.census" 2>"$work/window.log" &
game=$!
timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window"
sleep 1
xdotool mousemove 30 265 click 1  # the Grass icon
sleep 3
xdotool mousemove 15 281 click 1  # the bomb slot
xdotool mousemove 120 150 click 1  # a tap on the maze
xdotool mousemove 200 200 mousedown 1 mousemove 180 180 mousemove 150 160 mousemove 120 140 mouseup 1  # a drag
xdotool mousemove 105 281 click 1  # the poison slot
xdotool mousemove 60 120 click 1
sleep 2

# Paused from the menu: the picture holds still for a screenshot.
xdotool key alt+o
sleep 0.3
xdotool key p
sleep 1
shot paused
paused_ticks=$(wc -l <"$work/window.census")
[ "$paused_ticks" -gt 10 ] || fail "only $paused_ticks ticks before the pause"
xdotool key alt+o
sleep 0.3
xdotool key p
sleep 3

# Aborted, answered Yes, and the new high score named.
xdotool key alt+f
sleep 0.3
xdotool key a
question=$(timeout 30 xdotool search --sync --name "^Skurrow!$") || fail "no abort question"
sleep 0.5
xdotool windowfocus --sync "$question"
xdotool key Return
asked=$(timeout 30 xdotool search --sync --name "Good Score!") || fail "no name asked for the new high score"
sleep 0.5
xdotool windowfocus --sync "$asked"
xdotool type --delay 20 "Replay Ann"
xdotool key Return
sleep 1
xdotool mousemove 120 150 click 1  # the keyboard back to the window
xdotool key alt+f
sleep 0.3
xdotool key x
status=0
timeout 30 tail --pid="$game" -f /dev/null || fail "the window did not close"
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the window's exit code $status"

grep -q '^[0-9]* start grass' "$work/game.replay" || fail "no set start recorded"
grep -q '^[0-9]* scroll ' "$work/game.replay" || fail "no drag recorded"
grep -q '^[0-9]* pause' "$work/game.replay" || fail "no pause recorded"
grep -q '^[0-9]* answer yes' "$work/game.replay" || fail "no answer recorded"
grep -q '^[0-9]* name Replay%20Ann' "$work/game.replay" || fail "no name recorded"
tail -n 1 "$work/game.replay" | grep -q ' end$' || fail "the recording has no end line"

# The replay without a window: every census line the same, the entry the
# game made printed, and the viewer's table as it was, byte for byte. The
# viewer's own table holds the recorded game's entry already: a replay that
# entered it again would leave it twice.
cp "$data/skurrow.dat" "$replay_data/skurrow.dat"
cp "$data/skurrow.dat" "$work/viewers-table"
"$bin/skurrow" --headless --data-dir "$replay_data" --census --script "$work/game.replay" \
  >"$work/replay.census" 2>"$work/replay.log" || fail "the replay failed: $(cat "$work/replay.log")"
grep -v '^cleared\|^lost\|^entry' "$work/replay.census" >"$work/replay.ticks" || true
diff "$work/window.census" "$work/replay.ticks" >"$work/census.diff" ||
  fail "the replay's census differs from the window's: $(head -5 "$work/census.diff")"
cmp "$work/viewers-table" "$replay_data/skurrow.dat" || fail "the replay wrote the viewer's high-score table"
tail -n 1 "$work/window.census" | grep -q "score=[1-9]" || fail "the game scored nothing"
last_score=$(tail -n 1 "$work/window.census" | sed 's/.*score=\([0-9]*\).*/\1/')
grep -q "^entry place=[0-9]* score=$last_score level=[0-9]* name=Replay%20Ann$" "$work/replay.census" ||
  fail "no entry printed for the replayed game: $(grep '^entry' "$work/replay.census")"
# Without a table beside it, a replay makes none.
mkdir -p "$work/bare-data"
cp "$bin"/level.lvl "$bin"/*.bmp "$work/bare-data"/
ls -a "$work/bare-data" >"$work/bare.before"
"$bin/skurrow" --headless --data-dir "$work/bare-data" --script "$work/game.replay" >/dev/null 2>>"$work/replay.log" ||
  fail "the replay without a table failed"
ls -a "$work/bare-data" | diff "$work/bare.before" - >/dev/null || fail "the replay wrote beside the data"

# The picture the window showed paused: the replay cut after its pause line
# shows it too, below the menu bar.
pause_line=$(grep -n '^[0-9]* pause$' "$work/game.replay" | head -n 1 | cut -d: -f1)
pause_tick=$(sed -n "${pause_line}s/ pause//p" "$work/game.replay")
[ "$pause_tick" -eq $((paused_ticks + 1)) ] || fail "the pause is tagged $pause_tick after $paused_ticks ticks"
{ head -n "$pause_line" "$work/game.replay"; echo "$pause_tick end"; } >"$work/paused.replay"
"$bin/skurrow" --headless --data-dir "$replay_data" --script "$work/paused.replay" \
  --dump-frame "$work/replayed.png" 2>>"$work/replay.log" || fail "the paused replay failed"
bar=$(sed -n 's/^# client [0-9]* [0-9]* \([0-9]*\)$/\1/p' "$work/game.replay")
rows=$((294 - bar))
convert "$work/paused.png" -crop "240x$rows+0+$bar" +repage "$work/window-maze.png"
convert "$work/replayed.png" -crop "240x$rows+0+$bar" +repage "$work/replay-maze.png"
differing=$(compare -metric AE "$work/window-maze.png" "$work/replay-maze.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the paused picture differs in $differing pixels"

# The replay in the window at a quicker pace: clicks on the maze and panel,
# the play keys and the viewer's try at File, Abort are kept off the game,
# which plays as recorded to the same census; the window says when it is
# over, and the viewer's table and view settings are as they were, though
# the viewer zoomed.
shown_data=$work/shown-data
mkdir -p "$shown_data"
cp "$bin"/level.lvl "$bin"/*.bmp "$bin"/*.WAV "$work/viewers-table" "$shown_data"/
mv "$shown_data/viewers-table" "$shown_data/skurrow.dat"
"$bin/skurrow" --data-dir "$shown_data" --replay "$work/game.replay" --tick-ms 20 --census \
  >"$work/shown.census" 2>"$work/shown.log" &
game=$!
timeout 60 xdotool search --sync --name "HandheldSkurrow!" >/dev/null || fail "no window for the replay"
sleep 1
xdotool mousemove 45 281 click 1 mousemove 100 100 click 1 mousemove 150 150 click 1
xdotool key 3 Left
xdotool key alt+f
sleep 0.3
xdotool key a
sleep 0.5
xdotool key Escape
xdotool key ctrl+plus
timeout 60 xdotool search --sync --name "^Replay$" >/dev/null || fail "the window never said the replay was over"
xdotool search --name "HandheldSkurrow!.*replay over$" >/dev/null || fail "the title does not say the replay is over"
xdotool search --name "^Skurrow!$" >/dev/null && fail "a question was left open"
xdotool mousemove 120 150 click 1
xdotool key alt+f
sleep 0.3
xdotool key x
timeout 30 tail --pid="$game" -f /dev/null || fail "the replay's window did not close"
diff "$work/window.census" "$work/shown.census" >"$work/shown.diff" ||
  fail "the replay in the window differs: $(head -5 "$work/shown.diff")"
cmp "$work/viewers-table" "$shown_data/skurrow.dat" || fail "the replay in the window wrote the viewer's table"
[ ! -e "$shown_data/view.conf" ] || fail "the replay's viewer had their view settings written"

# Replays that are refused: exit code 2 and a message naming the line.
header=$(head -n 5 "$work/game.replay")
refuse() {  # refuse <name> <expected text> : the file $work/<name> is refused
  local status=0
  "$bin/skurrow" --headless --data-dir "$replay_data" --script "$work/$1" >/dev/null 2>"$work/$1.err" || status=$?
  [ "$status" -eq 2 ] || fail "$1: exit code $status"
  grep -qF -- "$2" "$work/$1.err" || fail "$1: said '$(cat "$work/$1.err")', not '$2'"
}
printf '# skurrow replay 2\n1 end\n' >"$work/newer"
refuse newer "line 1: the replay is of format 2, newer than this program reads (1)"
printf '%s\n1 start grass\n2 juggle\n3 end\n' "$header" >"$work/unparsable"
refuse unparsable "line 7: expected"
printf '%s\n1 start grass\n2 tap 99999 5\n3 end\n' "$header" >"$work/range"
refuse range "line 7: tap needs a world point"
head -c -5 "$work/game.replay" >"$work/short"
refuse short "the replay is cut short"
printf '%s\n' "$header" >"$work/headeronly"
refuse headeronly "line 6: the replay stops before its end line"
head -c 2000 /dev/urandom >"$work/garbage"
refuse garbage "garbage: line "
refuse missing "cannot read the script"
{ printf '%s\n' "$header"; head -c 4200000 < <(yes '1 pause'); printf '1 end\n'; } >"$work/long"
refuse long "is longer than 4194304 bytes"
echo "ok: $(wc -l <"$work/window.census") ticks replayed the same"
