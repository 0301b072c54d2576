#!/usr/bin/env bash
# A headless game saved after N timer events and resumed in a new process
# for M more gives exactly the census, last picture and high-score table of
# the same game played N + M events without a break: across the four sets,
# a level cleared, a pause with objects put down in it, a lost game, and a
# split on every side of these.
# Usage: resume_test.sh <folder holding skurrow and its data files>
set -euo pipefail

bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scripts=$(cd "$(dirname "$0")/scripts" && pwd)
cat >"$work/pause.txt" <<'SCRIPT'
60 pause
75 select bomb
80 tap 300 300
90 scroll 40 40
120 pause
SCRIPT
: >"$work/none.txt"

fresh() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$bin"/level.lvl "$bin"/level*.bmp "$1"/
}

# set seed N M script [screen]
check() {
  local set=$1 seed=$2 first=$3 more=$4 script=$5
  shift 5
  fresh "$work/whole"
  fresh "$work/split"
  "$bin/skurrow" --headless --data-dir "$work/whole" --set "$set" --seed "$seed" "$@" --census \
    --ticks $((first + more)) --script "$script" --dump-frame "$work/whole.png" >"$work/whole.txt"
  "$bin/skurrow" --headless --data-dir "$work/split" --set "$set" --seed "$seed" "$@" --census \
    --ticks "$first" --script "$script" --save-game "$work/game.sav" >"$work/first.txt"
  "$bin/skurrow" --headless --data-dir "$work/split" --resume "$work/game.sav" --census \
    --ticks "$more" --script "$script" --dump-frame "$work/split.png" >"$work/more.txt"
  cat "$work/first.txt" "$work/more.txt" >"$work/split.txt"
  cmp -s "$work/whole.txt" "$work/split.txt" || fail "census differs: set $set seed $seed split $first+$more"
  cmp -s "$work/whole.png" "$work/split.png" || fail "picture differs: set $set seed $seed split $first+$more"
  if [ -f "$work/whole/skurrow.dat" ] || [ -f "$work/split/skurrow.dat" ]; then
    cmp -s "$work/whole/skurrow.dat" "$work/split/skurrow.dat" || fail "table differs: set $set seed $seed"
  fi
}

for set in 0 1 2 3; do
  check "$set" $((set + 11)) 150 250 "$work/none.txt"
done
# The project's level-clearing script on the level and seed it was made for:
# it clears level 0 at tick 337 and loses level 1 at 1167; split before, at and
# after the clear.
for first in 200 336 337 338 600; do
  check 0 3 "$first" 700 "$scripts/clear_grass.txt"
done
check 0 3 100 900 "$scripts/bomb_blast.txt"
# Paused at event 60 and resumed at 120, with a bomb and a scroll between.
for first in 59 70 85 119 200; do
  check 1 4 "$first" 150 "$work/pause.txt"
done
check 1 4 100 150 "$work/pause.txt" --screen 240x320
# Hell soon overruns the maze: split before and after the end.
check 3 5 20 2000 "$work/none.txt"
check 3 5 1500 100 "$work/none.txt"

# A save that cannot be used: one line naming it, exit code 2.
printf 'not a save' >"$work/bad.sav"
fresh "$work/bad"
set +e
"$bin/skurrow" --headless --data-dir "$work/bad" --resume "$work/bad.sav" --ticks 5 >/dev/null 2>"$work/bad.err"
code=$?
set -e
[ "$code" -eq 2 ] || fail "a damaged save gave exit code $code"
grep -q "bad.sav is not a saved game" "$work/bad.err" || fail "no line naming the damaged save: $(cat "$work/bad.err")"
echo "resumed games play on as if never interrupted"
