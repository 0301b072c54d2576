#!/usr/bin/env bash
# Plays the same headless games with two builds of the program and compares
# everything they leave: census lines, messages, exit codes, the last picture
# and the high-score file. A change that must not alter play is checked by
# running this with the build before it and the build after it.
#
# Usage: scripts/compare-play.sh OLD_BIN_DIR NEW_BIN_DIR [random scripts, default 12]
# Each BIN_DIR is a folder holding the skurrow program and its data files
# (build/release/bin after a build). Exits 1 at the first difference.
set -euo pipefail
cd "$(dirname "$0")/.."

old=${1:?usage: compare-play.sh OLD_BIN_DIR NEW_BIN_DIR [random scripts]}
new=${2:?usage: compare-play.sh OLD_BIN_DIR NEW_BIN_DIR [random scripts]}
randomScripts=${3:-12}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Random but repeatable scripts: every action at random timer events.
for n in $(seq 1 "$randomScripts"); do
  python3 - "$n" > "$work/random$n.txt" <<'PY'
import random, sys
r = random.Random(int(sys.argv[1]))
kinds = ["bomb", "gas", "nuclear", "poison", "male", "female", "stop", "killer"]
lines = []
for _ in range(r.randint(20, 120)):
    event = r.randint(1, 1500)
    roll = r.random()
    if roll < 0.35:
        lines.append(f"{event} select {r.choice(kinds)}")
    elif roll < 0.93:
        lines.append(f"{event} tap {r.randint(-30, 670)} {r.randint(-30, 670)}")
    elif roll < 0.985:
        lines.append(f"{event} pause")
    else:
        lines.append(f"{event} abort")
print("\n".join(lines))
PY
done

# Runs one game with one build in a fresh copy of its data files; what it
# leaves goes to $work/<tag>.*.
play() {
  local bin=$1 tag=$2
  shift 2
  local data="$work/data-$tag"
  rm -rf "$data"
  mkdir -p "$data"
  cp "$old"/level.lvl "$old"/level*.bmp "$old"/*.WAV "$data"/
  set +e
  "$bin/skurrow" --headless --data-dir "$data" --census --dump-frame "$work/$tag.png" "$@" \
    >"$work/$tag.out" 2>"$work/$tag.err"
  echo $? >"$work/$tag.code"
  set -e
  if [ -f "$data/skurrow.dat" ]; then cp "$data/skurrow.dat" "$work/$tag.dat"; else : >"$work/$tag.dat"; fi
}

runs=0
compare() {
  play "$old" old "$@"
  play "$new" new "$@"
  for part in out err code png dat; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      echo "DIFFERENT ($part): skurrow --headless $*" >&2
      diff <(head -c 100000 "$work/old.$part") <(head -c 100000 "$work/new.$part") | head -20 >&2 || true
      exit 1
    fi
  done
  runs=$((runs + 1))
}

for set in 0 1 2 3; do
  for seed in 1 2 3 4 5; do
    compare --set "$set" --seed "$seed" --ticks 4000
    compare --set "$set" --seed "$seed" --ticks 777 --screen 240x320
  done
done
# The project's scripts are played on the level and seed they were made for
# (level 0, seed 3), where they clear a level and play on into the next.
for script in tests/e2e/scripts/*.txt "$work"/random*.txt; do
  compare --set 0 --seed 3 --ticks 2400 --script "$script"
  for seed in 1 9; do
    compare --set $((seed % 4)) --seed "$seed" --ticks 1600 --script "$script"
    compare --set 1 --seed "$seed" --ticks 1600 --script "$script" --screen 240x320
  done
done
echo "same play in $runs runs"
