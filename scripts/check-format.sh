#!/usr/bin/env bash
# Checks the formatting of the C++ lines a change touches, against
# .clang-format: the lines that differ from where this branch left the
# upstream main (upstream/main, else origin/main, else a local main), with
# uncommitted changes included. Code nobody touched is left as it is.
#
#   scripts/check-format.sh [BASE]    BASE: a commit to compare with instead
#
# With no main to compare with (a clone without it, a shallow clone that
# does not reach the fork point) it says so and passes: there is no change
# to judge.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v git-clang-format >/dev/null 2>&1; then
  echo "check-format: git-clang-format is missing (Debian: clang-format)" >&2
  exit 1
fi

base=${1:-}
if [ -z "$base" ]; then
  for ref in upstream/main origin/main main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      if base=$(git merge-base HEAD "$ref" 2>/dev/null); then
        echo "check-format: the lines changed since $ref (${base:0:12})"
        break
      fi
      echo "check-format: $ref shares no history with HEAD here (a shallow clone?)"
    fi
  done
fi
if [ -z "$base" ]; then
  echo "check-format: no main branch to compare with; nothing checked"
  exit 0
fi

# Only C++: the page's JavaScript is not formatted by clang-format. Version
# 14 exits 0 whether or not it found anything, so its output decides.
output=$(git clang-format --diff --extensions cpp,h "$base" -- 2>&1)
case "$output" in
  "" | "no modified files to format" | "clang-format did not modify any files")
    echo "check-format: ok"
    ;;
  *)
    echo "$output"
    echo "check-format: the lines above do not follow .clang-format; 'git clang-format $base' fixes them" >&2
    exit 1
    ;;
esac
