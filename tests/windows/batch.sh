#!/usr/bin/env bash
# A batch on Windows: the same CSV for one worker or four (each worker's city keeps its own
# generator, as the C runtime's rand does per thread), a row per combination and run, and the
# CSV into a file with the summary on standard output. Run by ctest inside
# tests/windows/run-under-wine.sh (which sets up the wine prefix).
set -euo pipefail
program=${1:?usage: batch.sh PROGRAM.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
experiment=(--batch 4 --size 12 --humans 40 --zombies 2,5 --starve 1:2 --days 200 --seed 9)

wine "$program" "${experiment[@]}" --jobs 1 < /dev/null > "$out/one.csv" 2> /dev/null
wine "$program" "${experiment[@]}" --jobs 4 < /dev/null > "$out/four.csv" 2> /dev/null
if ! cmp -s "$out/one.csv" "$out/four.csv"; then
  echo "FAILED: the CSV of --jobs 4 differs from that of --jobs 1:" >&2
  diff "$out/one.csv" "$out/four.csv" >&2 || true
  exit 1
fi
rows=$(grep -c '^12,40,[25],3,8,[12],200,classic,\(9\|10\|11\|12\),' "$out/one.csv")
if [[ $rows -ne 16 ]]; then
  echo "FAILED: $rows rows of the sweep, not 2 x 2 combinations x 4 runs:" >&2
  cat "$out/one.csv" >&2
  exit 1
fi
# Into a file, where the rows are the same bytes as on standard output (line ends included:
# standard output is written as bytes, not in the console's text mode).
wine "$program" "${experiment[@]}" --csv "$(winepath -w "$out/file.csv" 2>/dev/null)" \
  < /dev/null > "$out/summary.txt" 2> /dev/null
if ! cmp -s "$out/one.csv" "$out/file.csv"; then
  echo "FAILED: the CSV file differs from the CSV on standard output" >&2
  exit 1
fi
if ! grep -q '^seed 9 ' "$out/summary.txt"; then
  echo "FAILED: no summary on standard output with --csv:" >&2
  cat "$out/summary.txt" >&2
  exit 1
fi
echo "ok: $rows rows, the same for --jobs 1 and 4, and in the file of --csv"
