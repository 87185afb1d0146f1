#!/usr/bin/env bash
# A sweep split over machines with GNU parallel, this machine standing in for every remote
# (-S :): the parts' CSV joined in order is the one-machine CSV, with one header; and
# summarize, given the parts in any order or the joined CSV, prints exactly the one-machine
# batch's summary and writes the same summary CSV.
# Usage: tests/batch_shards.sh PROGRAM
set -euo pipefail
program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
experiment=(--batch 5 --size 12 --humans 40 --zombies 2,4,6 --days 200 --seed 4242)

"$program" "${experiment[@]}" --jobs 2 > "$out/one.csv" 2> /dev/null
# Four parts of the 15 rows: parts cut within a combination and across two.
parallel --will-cite -k -S : "'$program'" "${experiment[@]}" --jobs 1 --shard {}/4 \
  '2> /dev/null' ::: 1 2 3 4 > "$out/joined.csv"

rows=$(wc -l < "$out/one.csv")
if [[ $rows -ne 16 ]]; then
  echo "the one-machine CSV has $rows lines, not a header and 15 rows" >&2
  exit 1
fi
if ! cmp -s "$out/one.csv" "$out/joined.csv"; then
  echo "the joined parts differ from the one-machine CSV:" >&2
  diff "$out/one.csv" "$out/joined.csv" >&2 || true
  exit 1
fi
echo "4 parts over parallel -S : joined to the one-machine CSV ($rows lines)"

# The summary: the one-machine batch with its CSV in a file prints it on standard output.
"$program" "${experiment[@]}" --csv "$out/whole.csv" --summary "$out/whole-summary.csv" \
  > "$out/one.summary"
parallel --will-cite -S : "'$program'" "${experiment[@]}" --jobs 1 --shard {}/4 \
  --csv "$out/part{}.csv" --quiet ::: 1 2 3 4
for inputs in "part3.csv part1.csv part4.csv part2.csv" "joined.csv"; do
  (cd "$out" && "$program" summarize $inputs --summary "$out/parts-summary.csv") \
    > "$out/parts.summary"
  if ! cmp -s "$out/one.summary" "$out/parts.summary"; then
    echo "summarize $inputs differs from the one-machine summary:" >&2
    diff "$out/one.summary" "$out/parts.summary" >&2 || true
    exit 1
  fi
  if ! cmp -s "$out/whole-summary.csv" "$out/parts-summary.csv"; then
    echo "summarize $inputs --summary differs from the one-machine summary CSV" >&2
    exit 1
  fi
done
echo "summarize of the parts in any order and of the joined CSV: the one-machine summary" \
  "($(wc -l < "$out/one.summary") lines)"
