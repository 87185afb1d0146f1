#!/usr/bin/env bash
# The Windows program takes the same command line: the version and the help on standard output
# with exit status 0; an unknown option, a bad value and a population that does not fit the
# city each one line and the pointer to --help on standard error, exit status 2; a path that
# starts with / is a value, not an option. Run by ctest
# inside tests/windows/run-under-wine.sh (which sets up the wine prefix).
set -uo pipefail
program=${1:?usage: command-line.sh PROGRAM.exe VERSION}
version=${2:?usage: command-line.sh PROGRAM.exe VERSION}
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0

# check STATUS STDOUT-FIRST-LINE STDERR ARGUMENT...
check() {
  local status=$1 first=$2 expected_err=$3
  shift 3
  wine "$program" "$@" < /dev/null > "$out" 2> "$err"
  local got=$?
  # Line ends as the console's text mode writes them; wine's own notes are not the program's.
  local got_first got_err
  got_first=$(tr -d '\r' < "$out" | head -n 1)
  got_err=$(tr -d '\r' < "$err" | grep -v -e '^wine' -e 'wine32' -e 'multiarch' -e '^execute' \
    -e '^apt-get')
  if [ "$got" != "$status" ] || [ "$got_first" != "$first" ] || [ "$got_err" != "$expected_err" ]; then
    echo "FAILED: $*: status $got, standard output '$got_first', standard error '$got_err'"
    failed=1
  else
    echo "ok: $*: status $got"
  fi
}

try=$'\n'"Try 'zombie-city --help'."
check 0 "zombie-city $version" "" --version
check 0 "zombie-city $version" "" -V
check 0 "Humans and zombies on a city grid, drawn a day at a time." "" --help
check 2 "" "zombie-city: unknown option '--bogus'$try" --bogus
check 2 "" "zombie-city: --seed takes a whole number from 0 to 4294967295, not '-1'$try" --seed -1
check 2 "" "zombie-city: --humans 100 and --zombies 5 do not fit into the 100 cells of --size 10: together at most 100$try" \
  --humans 100 --zombies 5 --size 10
# Options are --options only: a path that starts with / is a value, and /help is no option.
csv_file=$(mktemp -u /tmp/zombie-city-slash-XXXXXX.csv)
check 0 "seed 1 (run i of each combination: seed 1 + i), rng classic, 1 combination x 1 run" "" \
  --batch 1 --days 1 --seed 1 --csv "$csv_file"
[ -s "$csv_file" ] || { echo "FAILED: --csv $csv_file made no file"; failed=1; }
rm -f "$csv_file"
check 2 "" "zombie-city: unexpected argument '/help'; only options are taken$try" /help
check 2 "" "zombie-city: unexpected argument '/size'; only options are taken$try" /size 5
exit $failed
