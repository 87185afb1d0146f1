#!/usr/bin/env bash
# Standard input that is not a console is read under wine as bytes, as on a terminal: answers
# from a pipe and from a file start a run and then leave (the census in between, exit status
# 0); an empty file ends the program at the first question with exit status 0. Run by ctest
# inside tests/windows/run-under-wine.sh (which sets up the wine prefix), with the options of a
# short run after the program.
set -uo pipefail
program=${1:?usage: redirected-input.sh PROGRAM.exe [OPTION...]}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# expect NAME STATUS CENSUSES: the exit status of the last run and the census lines it wrote.
expect() {
  local censuses
  censuses=$(grep -ac 'CENSUS for DAY' "$work/out")
  echo "$1: status $2, $censuses census"
  if [ "$2" != 0 ] || [ "$censuses" != "$3" ]; then
    echo "$1: expected status 0 and $3 census" >&2
    failures=$((failures + 1))
  fi
}

printf 'y\r\nn\r\n' | wine "$program" "$@" > "$work/out"
expect pipe "$?" 1
# Lines ended LF only, and a no at the first question before the yes.
printf 'n\ny\nn\n' > "$work/answers"
wine "$program" "$@" < "$work/answers" > "$work/out"
expect file "$?" 1
: > "$work/empty"
wine "$program" "$@" < "$work/empty" > "$work/out"
expect empty-file "$?" 0
exit $((failures > 0))
