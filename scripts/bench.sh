#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all, each reporting its
# ratios against a baseline measured in the same run:
#   bench_tick        the heaviest tick against two copies of the view
#   bench_simulation  the rules alone, from 16 rats and no objects to full tables
#   bench_background  the forty level pictures against forty picture copies
#   bench_player      the computer player's thinking against the rules' tick,
#                     and headless ticks per CPU second with no frame drawn
#   cpu_usage.sh      start-up against a minimal Qt window, and CPU time on the
#                     title screen and in a running game, in Xvfb
# Usage: scripts/bench.sh [build folder, default build/bench] [seconds per CPU stretch, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
seconds=${2:-30}
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKURROW_BENCH=ON
# The program's target brings the data files the benchmarks load.
cmake --build "$build" -j "$jobs" --target skurrow bench_tick bench_simulation bench_background bench_player \
  minimal_window

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
for program in bench_tick bench_simulation bench_background bench_player; do
  echo "== $program"
  "$build/bench/$program"
done
echo "== cpu_usage.sh"
bench/cpu_usage.sh "$build/bin" "$build/bench" "$seconds"
