#!/usr/bin/env bash
# Soak: many consecutive runs with restart in one process, fed from a pipe. Passes when the
# program shows every census and exits 0; in the sanitizer build a leak or an invalid access
# makes it exit non-zero.
# Usage: soak.sh PROGRAM [RUNS [OPTION...]], the options given to the program.
set -euo pipefail
program=${1:?usage: soak.sh PROGRAM [RUNS [OPTION...]]}
runs=${2:-200}
shift $(($# < 2 ? $# : 2))
censuses=$( { for _ in $(seq "$runs"); do echo y; done; echo n; } | "$program" "$@" |
  grep -c 'CENSUS for DAY' || true)
if [ "$censuses" != "$runs" ]; then
  echo "soak: expected $runs censuses, saw $censuses" >&2
  exit 1
fi
echo "soak: $runs runs, $censuses censuses, exit 0"
