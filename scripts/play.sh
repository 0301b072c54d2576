#!/usr/bin/env bash
# Builds Skurrow (installing what it needs) and starts the game. Extra
# arguments go to the game, e.g. scripts/play.sh --scale 2
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target skurrow
exec build/release/bin/skurrow "$@"
