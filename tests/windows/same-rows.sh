#!/usr/bin/env bash
# The Windows build's batch gives the very bytes the native build's gives, for the same
# options: the CSV and the trace of seeded runs of both kinds of picks, a sweep, a part of a
# sharded experiment (shards are joined across machines), and a run long enough that its
# trace passes through a temporary file. Runs the Windows program under
# wine with the prefix of the build folder.
# Usage: same-rows.sh WINDOWS_BUILD_DIR NATIVE_PROGRAM
set -euo pipefail
build_dir=$(cd "${1:?usage: same-rows.sh WINDOWS_BUILD_DIR NATIVE_PROGRAM}" && pwd)
native=${2:?usage: same-rows.sh WINDOWS_BUILD_DIR NATIVE_PROGRAM}
source "$(dirname "$0")/wine-env.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failed=0
# compare NAME OPTION...: the CSV on standard output and the trace in a file, both builds.
compare() {
  local name=$1
  shift
  "$native" "$@" --trace "$out/$name.native.trace" < /dev/null > "$out/$name.native.csv" 2> /dev/null
  wine "$program" "$@" --trace "$(winepath -w "$out/$name.windows.trace" 2>/dev/null)" \
    < /dev/null > "$out/$name.windows.csv" 2> /dev/null
  local kind
  for kind in csv trace; do
    if ! cmp -s "$out/$name.native.$kind" "$out/$name.windows.$kind"; then
      echo "FAILED: $name: the $kind differs from the native build's:" >&2
      diff "$out/$name.native.$kind" "$out/$name.windows.$kind" | head -5 >&2 || true
      failed=1
    fi
  done
  [[ $failed != 0 ]] || echo "ok: $name: $(($(wc -l < "$out/$name.native.csv") - 1)) rows, the same bytes"
}

compare classic --batch 10 --seed 1
compare stream --batch 10 --seed 1 --rng stream
compare sweep --batch 3 --size 12 --humans 40 --zombies 2,5 --starve 1:2 --days 200 --seed 4000000000
compare shard --batch 20 --size 12 --humans 40 --zombies 4 --days 200 --seed 77 --shard 2/3
# Seed 20's run lasts 11025 days: its trace passes through the spill, a temporary file.
compare long-trace --batch 8 --seed 14 --days 20000 --jobs 4
exit $failed
