#!/usr/bin/env bash
# Runs each fuzz target for a bounded time, starting from the committed seed corpus (which it
# leaves as it is: new inputs go to a scratch folder). A crash or sanitizer report fails.
set -euo pipefail
build_dir=${1:?usage: run.sh FUZZ_BUILD_DIR [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
for target in key_decoder read_line; do
  scratch=$(mktemp -d)
  echo "fuzzing $target for $seconds s"
  "$build_dir/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$scratch/" "$scratch" "$here/corpus/$target" 2>&1 | tail -n 3
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  [ "$status" = 0 ] || { echo "fuzz target $target failed ($status)"; exit 1; }
done
