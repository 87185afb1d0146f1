#!/usr/bin/env bash
# Whole-run figures of the program as users run it: the CPU share of a paced run, the writes
# and bytes per drawn day, the pace, and peak memory over one run and over many restarts.
# Usage: bench/whole_run.sh [BENCH_BUILD_DIR]   (make bench builds it and calls this)
# Needs /usr/bin/time (Debian: time) and strace.
set -euo pipefail
dir=${1:-build-bench}
paced="$dir/bench/zombie-city-paced"
unpaced="$dir/zombie-city-unpaced"
runner="$dir/bench/paced_run"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== one whole run at 90 ms a day (fixed clock: 1000 days), under /usr/bin/time -v"
"$runner" /usr/bin/time -v -o "$out/time.txt" "$paced" | tee "$out/run.txt"
awk -F': ' '
  /User time/ { user = $2 } /System time/ { sys = $2 }
  /Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = 0; for (i = 1; i <= n; i++) wall = wall * 60 + t[i] }
  /Maximum resident/ { rss = $2 }
  END { printf "user %.2f s, sys %.2f s, wall %.2f s: CPU %.2f %% of the wall time; peak RSS %d KiB\n",
               user, sys, wall, 100 * (user + sys) / wall, rss }' "$out/time.txt"

echo "== write(2) calls of the same run, under strace"
"$runner" strace -f -c -e trace=write -o "$out/strace.txt" "$paced" > "$out/run2.txt"
days=$(awk -F': ' '/days drawn/ { print $2 }' "$out/run2.txt")
writes=$(awk '$NF == "write" { print $4 }' "$out/strace.txt")
echo "days drawn: $days; write calls in all: $writes (the rest are the questions and echoed keys)"

echo "== peak memory over 1 run and over 50 runs with restarts (no pause)"
for runs in 1 50; do
  answers=$( (for _ in $(seq "$runs"); do echo y; done; echo n) )
  /usr/bin/time -f "%M" -o "$out/rss.txt" "$unpaced" <<<"$answers" > /dev/null
  echo "$runs run(s): peak RSS $(cat "$out/rss.txt") KiB"
done
