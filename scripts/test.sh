#!/usr/bin/env bash
# Checks the formatting of the lines this change touches, then builds
# everything and runs every test: the release build with all tests
# (unit, Qt offscreen, headless and the end-to-end run in Xvfb), then the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the browser build against the desktop's, then each file loader's fuzz
# target for a short run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/check-format.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
# 100 000 ticks of random play with the world's rules checked at every step.
ctest --preset sanitize-soak

# The browser build, its data baked by the release build above, in Debian's
# Chromium against the release program.
cmake --preset wasm
cmake --build --preset wasm -j "$jobs"
ctest --test-dir build/wasm -L browser --output-on-failure

# Every file loader under libFuzzer for half a minute each.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

echo "All tests passed."
