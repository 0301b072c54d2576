#!/usr/bin/env bash
# Builds each layer probe: an allowed include must compile, a forbidden one
# must fail because the header is not found (and for no other reason).
# Usage: check_layers.sh CMAKE BUILD_DIR library:header:allowed|forbidden:target ...
set -uo pipefail
cmake=$1
build=$2
shift 2
status=0
for probe in "$@"; do
  IFS=: read -r library header kind target <<<"$probe"
  output=$("$cmake" --build "$build" --target "$target" 2>&1)
  built=$?
  if [ "$kind" = allowed ]; then
    if [ $built -ne 0 ]; then
      echo "FAIL: $library cannot include its own $header:"
      echo "$output" | tail -20
      status=1
    else
      echo "ok: $library includes $header"
    fi
  else
    if [ $built -eq 0 ]; then
      echo "FAIL: $library includes $header, beyond its layer"
      status=1
    elif ! grep -q "$header: No such file or directory" <<<"$output"; then
      echo "FAIL: $library's probe of $header failed for another reason:"
      echo "$output" | tail -20
      status=1
    else
      echo "ok: $library cannot include $header"
    fi
  fi
done
exit $status
