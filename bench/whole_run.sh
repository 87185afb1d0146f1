#!/usr/bin/env bash
# Whole-run figures of the program as users run it, side by side with a build that repaints
# every drawn day in full: the writes and bytes per drawn day, the CPU share of the program and
# of a terminal emulator showing it (a tmux server) over a paced 1000-day run, the pace, and
# peak memory over one run and over many restarts.
# Usage: bench/whole_run.sh [BENCH_BUILD_DIR]   (make bench builds it and calls this)
# Needs /usr/bin/time (Debian: time), strace and tmux.
set -euo pipefail
dir=${1:-build-bench}
program="$dir/zombie-city"
# Seed 14's run lasts all 1000 days, the same run every time. Each variant's options:
declare -A options=(
  [paced]="--seed 14" [paced-full]="--seed 14 --full-repaint"
  [counted]="--delay 0 --seed 14" [counted-full]="--delay 0 --seed 14 --full-repaint")
out=$(mktemp -d)
sockets=()
cleanup() {
  for socket in "${sockets[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  rm -rf "$out"
}
trap cleanup EXIT
ticks_per_second=$(getconf CLK_TCK)

# CPU time of a process so far, in clock ticks (user + system).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

echo "== writes and bytes per drawn day (1000 days, no pause, answers from a pipe, under strace)"
for variant in counted counted-full; do
  printf 'y\nn\n' | strace -f -e trace=write -s 1048576 -o "$out/$variant.trace" \
    "$program" ${options[$variant]} > /dev/null
  # A drawn day opens and closes synchronized output; count the writes that hold either part.
  awk -v name="$variant" '
    /write\(1,/ {
      writes++
      begins = gsub(/\\33\[\?2026h/, "&"); ends = gsub(/\\33\[\?2026l/, "&")
      if (begins || ends) { dayWrites++; days += begins; bytes += $NF }
    }
    END { printf "%-14s %d days drawn, %d writes in all, %.3f writes per drawn day, %.0f bytes per drawn day\n",
                 name, days, writes, dayWrites / days, bytes / days }' "$out/$variant.trace"
done

echo "== one paced run each (90 ms a day, 1000 days), side by side"
echo "   in a 100 x 50 tmux window: the program's CPU (/usr/bin/time) and the tmux server's"
echo "   (its /proc stat over the run); on a 100 x 50 pseudo-terminal: the pace and the bytes read"
for variant in paced paced-full; do
  socket="zombie-city-bench-$variant-$$"
  sockets+=("$socket")
  tmux -L "$socket" -f /dev/null new-session -d -s bench -x 100 -y 50 \
    "printf 'y\\nn\\n' | /usr/bin/time -f '%U %S %e %M' -o '$out/$variant.time' \
       '$program' ${options[$variant]}; sleep 600"
  server=$(tmux -L "$socket" display -p -t bench '#{pid}')
  echo "$server $(cpu_ticks "$server") $(date +%s.%N)" > "$out/$variant.server"
  "$dir/bench/paced_run" "$program" ${options[$variant]} > "$out/$variant.pty" &
done
wait
for variant in paced paced-full; do
  socket="zombie-city-bench-$variant-$$"
  until [ -s "$out/$variant.time" ]; do sleep 1; done
  read -r server before started < "$out/$variant.server"
  after=$(cpu_ticks "$server")
  ended=$(date +%s.%N)
  tmux -L "$socket" kill-server
  read -r user system wall rss < "$out/$variant.time"
  awk -v name="$variant" -v u="$user" -v s="$system" -v w="$wall" -v rss="$rss" \
      -v tb="$before" -v ta="$after" -v t0="$started" -v t1="$ended" -v hz="$ticks_per_second" '
    BEGIN {
      program = 100 * (u + s) / w; terminal = 100 * (ta - tb) / hz / (t1 - t0)
      printf "%-11s program %.2f %% of a core (user %.2f s, sys %.2f s, wall %.1f s, peak RSS %d KiB);", name, program, u, s, w, rss
      printf " tmux server %.2f %%; together %.2f %%\n", terminal, program + terminal }'
  sed 's/^/            /' "$out/$variant.pty" | grep -E 'days drawn|bytes per drawn day|between'
done

echo "== peak memory over 1 run and over 50 runs with restarts (no pause)"
for runs in 1 50; do
  answers=$( (for _ in $(seq "$runs"); do echo y; done; echo n) )
  /usr/bin/time -f "%M" -o "$out/rss.txt" "$program" --delay 0 <<<"$answers" > /dev/null
  echo "$runs run(s): peak RSS $(cat "$out/rss.txt") KiB"
done
