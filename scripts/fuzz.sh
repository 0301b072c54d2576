#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset, with clang) and runs each for
# SECONDS (30 by default; 0 runs until a crash or until a libFuzzer flag
# given after `--` ends it, as -runs=N does). A crash stops the script with
# its input in build/fuzz/corpus/crashes/.
#
#   scripts/fuzz.sh [SECONDS] [-- libFuzzer flags]
#   nice -n 19 scripts/fuzz.sh 0 -- -runs=10000000
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  seconds=$1
  shift
fi
[ "${1:-}" = "--" ] && shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

for binary in build/fuzz/fuzz/fuzz_*; do
  name=${binary##*/fuzz_}
  echo "== $name"
  log=build/fuzz/corpus/$name.log
  mkdir -p build/fuzz/corpus
  status=0
  fuzz/run_one.sh "$binary" "$name" "$seconds" build/fuzz/corpus "$@" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==|SUMMARY)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "fuzz_$name failed (exit $status); the input is in build/fuzz/corpus/crashes/" >&2
    exit 1
  fi
done
echo "Every fuzz target ran without a crash."
