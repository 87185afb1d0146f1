#!/usr/bin/env bash
# Figures of the Windows program on a wine console inside tmux (100 x 60), for
# docs/performance.md; not a test. Usage: bench-under-wine.sh BUILD_DIR [SECONDS]
#  1. pace: the program at the real 90 ms with a seed whose run lasts all 1000 days (wine-env.sh): the time between two drawn days from the DAY header on row 1
#     read twice, SECONDS (20) apart; the time of the whole run, from the answer y to the
#     restart question; and, in a second run of SECONDS, the gaps between the time stamps wine
#     gives each day's drawing call (mean, median, extremes).
#  2. the pause itself: tests/pause_bench.exe, 100 pauses timed with the performance counter.
#  3. console calls per drawn day: short runs of 25 and 75 days run under wine's relay
#     trace; the calls of the program's process to the console functions (and its round trips
#     to the console, NtDeviceIoControlFile) are counted in both, and their difference / 50 is
#     what one drawn day costs, without the questions and the census.
set -euo pipefail
build_dir=$(cd "${1:?usage: bench-under-wine.sh BUILD_DIR [SECONDS [calls]]}" && pwd)
seconds=${2:-20}
only=${3:-}  # calls: only the console calls (3.)
source "$(dirname "$0")/wine-env.sh"

work=$(mktemp -d)
socket="zombie-city-bench-$$"
cleanup() {
  wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f > /dev/null 2>&1 || true
  tmux -L "$socket" kill-server 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineserver -p || true
wine cmd /c exit 0 >/dev/null 2>&1 || true

# start NAME COMMAND: runs COMMAND in a 100 x 60 window of its own; its status lands in
# $work/NAME.status.
start() {
  tmux -L "$socket" new-session -d -s "$1" -x 100 -y 60 "$2; echo \$? > '$work/$1.status'; sleep 600"
}
screen() { tmux -L "$socket" capture-pane -p -t "$1" "${@:2}"; }
wait_for() {  # NAME PATTERN SECONDS
  local deadline=$((SECONDS + $3))
  until screen "$1" | grep -Eq -- "$2"; do
    if ((SECONDS >= deadline)); then
      echo "bench: timed out waiting for: $2" >&2
      screen "$1" >&2
      exit 1
    fi
    sleep 0.5
  done
}
finish() {  # NAME: answers n at the restart question and prints the exit status
  tmux -L "$socket" send-keys -t "$1" n Enter
  for _ in $(seq 300); do [ -s "$work/$1.status" ] && break; sleep 0.1; done
  echo "exit status: $(cat "$work/$1.status" 2>/dev/null || echo none)"
  tmux -L "$socket" kill-session -t "$1"
}
question='Ready to start the simulation\? \(Y or N\):'
restart='Run the simulation again\? \(Y or N\):'

if [ "$only" != calls ]; then
echo "== pace: zombie-city.exe $full_run (90 ms, all 1000 days)"
# The screen is read twice, $seconds s apart and untouched between; then the whole run is
# waited for, polling twice a second.
start pace "wine '$program' $full_run"
wait_for pace "$question" 60
tmux -L "$socket" send-keys -t pace y Enter
began=$EPOCHREALTIME
sleep 1
first=$(screen pace -S 1 -E 1)
sleep "$seconds"
second=$(screen pace -S 1 -E 1)
awk -v a="$first" -v b="$second" -v s="$seconds" 'BEGIN {
  split(a, x, " DAY "); split(b, y, " DAY "); days = y[2] - x[2]
  printf "on screen: DAY %d, then %d s later DAY %d: %.1f ms a day\n", x[2], s, y[2], 1000 * s / days }'
wait_for pace "$restart" 900
ended=$EPOCHREALTIME
census=$(screen pace | grep -Eo 'CENSUS for DAY [0-9]+' || true)
awk -v a="$began" -v b="$ended" -v c="$census" \
  'BEGIN { printf "whole run (y to the restart question): %.1f s; %s\n", b - a, c }'
finish pace

# Each gap: between the time stamps wine's relay trace gives two days' drawing calls, the trace
# kept to the two calls that can start a day's drawing: the frame's WriteConsoleOutputW, or (in
# a per-call drawing) the cursor move to row 1. Tracing a few calls costs little; a per-call
# drawing it slows somewhat, as the screen figure above, taken without it, shows.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /f \
  /d 'KERNEL32.WriteConsoleOutputW;KERNEL32.SetConsoleCursorPosition' > /dev/null
start traced "WINEDEBUG=+timestamp,+pid,+relay wine '$program' $full_run 2> '$work/pace.relay'"
wait_for traced "$question" 60
tmux -L "$socket" send-keys -t traced y Enter
sleep "$((seconds + 1))"
tmux -L "$socket" kill-session -t traced
wine reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f > /dev/null
if grep -q 'Call KERNEL32.WriteConsoleOutputW' "$work/pace.relay"; then
  marker='Call KERNEL32.WriteConsoleOutputW' label=WriteConsoleOutputW
else
  marker='Call KERNEL32.SetConsoleCursorPosition\([0-9a-f]+,00010000\)'
  label='SetConsoleCursorPosition to row 1'
fi
grep -E "$marker" "$work/pace.relay" | cut -d: -f1 |
  awk 'NR > 1 { printf "%.1f\n", 1000 * ($1 - previous) } { previous = $1 }' | sort -n > "$work/gaps"
awk -v marker="$label" '{ gap[NR] = $1; sum += $1 } END {
  printf "traced, %s: %d gaps between drawn days: mean %.1f ms, median %.1f ms, " \
         "smallest %.1f, largest %.1f\n", marker, NR, sum / NR, gap[int((NR + 1) / 2)], gap[1], gap[NR] }' \
  "$work/gaps"

echo "== the pause: tests/pause_bench.exe"
wine "$build_dir/tests/pause_bench.exe" 100
fi

echo "== console calls per drawn day: relay traces of runs of 25 and 75 days"
count_calls() {  # NAME OPTIONS: runs the program under the relay trace, its counts in $work/NAME.calls
  start "$1" "WINEDEBUG=+pid,+relay wine '$program' $2 2> '$work/$1.relay'"
  wait_for "$1" "$question" 120
  tmux -L "$socket" send-keys -t "$1" y Enter
  wait_for "$1" "$restart" 900
  finish "$1" > /dev/null
  # The program's process: the one whose calls return into the program's image (0x140000000).
  local pid
  pid=$(grep -m1 -E '^[0-9a-f]+:[0-9a-f]+:Call KERNEL32\..*ret=14[0-9a-f]{7}$' "$work/$1.relay" |
    cut -d: -f1)
  grep -E "^$pid:[0-9a-f]+:Call " "$work/$1.relay" |
    grep -Eo 'Call (KERNEL32|KERNELBASE)\.[A-Za-z]*Console[A-Za-z]*|Call ntdll\.NtDeviceIoControlFile' |
    sed 's/^Call //' | sort | uniq -c > "$work/$1.calls"
}
count_calls short "$short_run"
count_calls long "${short_run/--days 25/--days 75}"
join -1 2 -2 2 -a 1 -a 2 -e 0 -o 0,1.1,2.1 <(sort -k2 "$work/short.calls") \
  <(sort -k2 "$work/long.calls") |
  awk '
    { per_day = ($3 - $2) / 50 }
    $1 ~ /Console/ { calls += per_day }
    $1 ~ /NtDeviceIoControlFile/ { trips = per_day }
    per_day != 0 { printf "  %-42s %9.2f a day (25 days: %d, 75 days: %d)\n", $1, per_day, $2, $3 }
    END { printf "console calls per drawn day: %.2f; round trips to the console: %.2f\n", calls, trips }'
