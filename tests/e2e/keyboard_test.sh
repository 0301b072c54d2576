#!/usr/bin/env bash
# A game played in the real window by the keys alone and recorded, then
# replayed without a window: the recording holds the cursor's taps and the
# view's moves, and the replay gives the same census for every tick. The
# program runs from a folder of its own, without its pad and sound modules
# beside it, so it starts and plays without them (and without SDL).
# Usage: keyboard_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
source "$(dirname "$0")/common.sh"

alone=$work/alone
mkdir -p "$alone"
cp "$bin/skurrow" "$alone/"
replay_data=$work/replay-data
mkdir -p "$replay_data"
cp "$data"/* "$replay_data"/

"$alone/skurrow" --screen 240x320 --data-dir "$data" --seed 11 --tick-ms 60 --census \
  --record "$work/keys.replay" >"$work/window.census" 2>"$work/window.log" &
game=$!
window=$(timeout 60 xdotool search --sync --name "HandheldSkurrow!" | head -n 1) || fail "no window"
sleep 1
xdotool windowfocus --sync "$window"  # the keyboard to the window, no mouse
keys() {  # keys <key>...: each pressed in turn, as a player would
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.08
  done
}
shot title
keys Right  # the mark on the title screen's first set
shot marked
keys Right Left Return  # Desert, back to Grass, started
sleep 3
keys 1 Down  # the bomb; the cursor shows in the middle of the view
keys space Down Down Down Down Down Down Down Down Down space Right Right Right Return
keys 7 Up Up Up Up Up Up Up Up Up Up Up Up Up Up Left Left Left Left Left Left Left Left Left Left KP_Enter
sleep 2
keys p
sleep 1
shot paused
keys Right  # the cursor moves in a pause, and the picture shows it at once
sleep 0.5
shot moved
keys space p
sleep 2
keys ctrl+a
question=$(timeout 30 xdotool search --sync --name "^Skurrow!$") || fail "no abort question after Ctrl+A"
sleep 0.5
xdotool windowfocus --sync "$question"
xdotool key Return
# A score high enough for the table asks for a name.
if asked=$(timeout 3 xdotool search --sync --name "Good Score!"); then
  sleep 0.5
  xdotool windowfocus --sync "$asked"
  xdotool type --delay 20 "Keys"
  xdotool key Return
fi
sleep 1
xdotool windowfocus --sync "$window"
keys ctrl+q
status=0
timeout 30 tail --pid="$game" -f /dev/null || fail "the window did not close"
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the window's exit code $status: $(cat "$work/window.log")"

grep -q "no game pads" "$work/window.log" || fail "the missing pad module was not told: $(cat "$work/window.log")"
grep -q '^[0-9]* start grass' "$work/keys.replay" || fail "no set start recorded"
taps=$(grep -c '^[0-9]* tap ' "$work/keys.replay" || true)
[ "$taps" -ge 3 ] || fail "$taps taps recorded, not 3 or more: $(cat "$work/keys.replay")"
grep -q '^[0-9]* scroll ' "$work/keys.replay" || fail "the view's following the cursor was not recorded"
grep -q '^[0-9]* answer yes' "$work/keys.replay" || fail "no answer recorded"
# Each tap is the middle of a cell.
if grep '^[0-9]* tap ' "$work/keys.replay" | awk '($3 % 20 != 10) || ($4 % 20 != 10) { bad = 1 } END { exit !bad }'; then
  fail "a tap off the middle of its cell: $(grep ' tap ' "$work/keys.replay")"
fi

# A replay is watched: it prints the entry its game would make and leaves
# the folder it plays from as it was.
before=$(cd "$replay_data" && ls -A | sort && cat -- * | sha256sum)
"$bin/skurrow" --headless --data-dir "$replay_data" --census --script "$work/keys.replay" \
  >"$work/replay.census" 2>"$work/replay.log" || fail "the replay failed: $(cat "$work/replay.log")"
after=$(cd "$replay_data" && ls -A | sort && cat -- * | sha256sum)
[ "$before" = "$after" ] || fail "the replay changed the files of the folder it played from"
grep -v '^cleared\|^lost\|^entry' "$work/replay.census" >"$work/replay.ticks" || true
[ -s "$work/window.census" ] || fail "the window printed no census"
diff "$work/window.census" "$work/replay.ticks" >"$work/census.diff" ||
  fail "the replay's census differs from the window's: $(head -5 "$work/census.diff")"

# The set's mark shows with the first arrow; the cursor moves in a pause.
[ "$(compare -metric AE "$work/title.png" "$work/marked.png" null: 2>&1 || true)" != "0" ] ||
  fail "the set mark did not show"
[ "$(compare -metric AE "$work/paused.png" "$work/moved.png" null: 2>&1 || true)" != "0" ] ||
  fail "the cursor did not move in the pause"
echo "ok: keys alone played, recorded and replayed"
