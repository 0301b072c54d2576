#!/usr/bin/env bash
# Runs one fuzz target: run_one.sh BINARY NAME SECONDS CORPUS_ROOT [libFuzzer flags...]
# Starts from the target's seeds and the inputs earlier runs kept in
# CORPUS_ROOT/NAME, with its dictionary when it has one. A crash leaves its
# input in CORPUS_ROOT/crashes and fails the run.
set -euo pipefail
binary=$1 name=$2 seconds=$3 root=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$root/$name" "$root/crashes"
flags=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$root/crashes/$name-")
[ -f "$here/$name.dict" ] && flags+=(-dict="$here/$name.dict")
# The timeout counts wall time: a minute keeps a fuzzer starved of CPU on a
# busy machine from calling a quick input a hang, and still catches a loop
# that never ends. Every input of ours takes well under a second.
exec "$binary" "${flags[@]}" -timeout=60 -rss_limit_mb=2048 "$@" "$root/$name" "$here/seeds/$name"
