#!/usr/bin/env bash
# Measures two builds of zombie-city side by side on the batch: for each city (20 x 20,
# 100 x 100, and 1000 x 1000 for 10 days) and each kind of picks, both programs run the same
# seeded batch on one worker, alternating A B A B ... so that the machine's noise falls on both
# alike, and their CSVs are compared byte for byte. Prints each round's wall time, then the
# medians per run and the ratio A/B (how many times faster B is).
#
# Usage: bench/batch_versus.sh PROGRAM_A PROGRAM_B [ROUNDS]   (default 3 rounds)
set -euo pipefail

# shellcheck source=bench/two_programs.sh
. "$(dirname "$0")/two_programs.sh"
out=$(mktemp -d /tmp/batch_versus.XXXXXX)
trap 'rm -rf "$out"' EXIT

# name, runs, options
cities=(
  "20x20|500|"
  "100x100|20|--size 100 --humans 2500 --zombies 125"
  "1000x1000,10days|3|--size 1000 --humans 250000 --zombies 12500 --days 10"
)

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for city in "${cities[@]}"; do
  IFS='|' read -r name runs options <<<"$city"
  for rng in classic stream; do
    for round in $(seq 1 "$rounds"); do
      for side in a b; do
        program=$program_a
        [ "$side" = b ] && program=$program_b
        start=$(date +%s.%N)
        # shellcheck disable=SC2086  # the options are words
        "$program" --batch "$runs" --seed 1 --rng "$rng" --jobs 1 $options \
          --csv "$out/$side.csv" >/dev/null 2>&1
        end=$(date +%s.%N)
        echo "$end - $start" | bc -l >>"$out/$name.$rng.$side"
      done
      cmp -s "$out/a.csv" "$out/b.csv" || { echo "$name $rng: the CSVs differ" >&2; exit 1; }
    done
    a=$(median <"$out/$name.$rng.a")
    b=$(median <"$out/$name.$rng.b")
    printf '%-18s %-7s rounds A: %s  B: %s\n' "$name" "$rng" \
      "$(tr '\n' ' ' <"$out/$name.$rng.a")" "$(tr '\n' ' ' <"$out/$name.$rng.b")"
    printf '%-18s %-7s per run A %.4f s, B %.4f s: B is %.2f x faster (CSVs identical)\n' \
      "$name" "$rng" "$(echo "$a / $runs" | bc -l)" "$(echo "$b / $runs" | bc -l)" \
      "$(echo "$a / $b" | bc -l)"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
