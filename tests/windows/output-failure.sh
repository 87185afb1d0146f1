#!/usr/bin/env bash
# Output that cannot be written ends the Windows program with one line on standard error and
# exit status 1: its standard output is /dev/full under wine, so the first question cannot be
# written. Run by ctest inside tests/windows/run-under-wine.sh (which sets up the wine prefix).
set -uo pipefail
program=${1:?usage: output-failure.sh PROGRAM.exe}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
wine "$program" < /dev/null > /dev/full 2> "$errors"
status=$?
# wine's own notes (a missing 32-bit wine, and the like) are not the program's.
lines=$(grep -v -e '^wine' -e 'wine32' -e 'multiarch' -e '^execute' -e '^apt-get' "$errors")
echo "status $status; standard error: $lines"
[ "$status" = 1 ] || { echo "expected exit status 1"; exit 1; }
[ "$(grep -c . <<<"$lines")" = 1 ] || { echo "expected one line on standard error"; exit 1; }
grep -q '^zombie-city: cannot write' <<<"$lines" || { echo "expected the reason"; exit 1; }
