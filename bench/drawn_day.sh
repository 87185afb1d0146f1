#!/usr/bin/env bash
# Measures two builds of zombie-city side by side on a paced, drawn run: each program runs a
# seeded run of 1000 days at the normal pace in a 100 x 50 tmux window (so the status line and
# the chart are shown), and the runs alternate A B A B ... so that the machine's noise falls on
# both alike. For each run it reports the bytes and write calls per drawn day and the CPU per
# day of the program and of the tmux server showing it; then the medians per program, the ratio
# B/A, the instructions per day, and two floors: a process that only sleeps a day's pause, and
# the program's own bytes written back into a tmux pane at the same pace.
#
# Usage: bench/drawn_day.sh PROGRAM_A PROGRAM_B [ROUNDS]
# Settings through the environment: SEED (default 1798, a run that lasts all 1000 days),
# DAYS (1000), KEEP=1 keeps the directory of raw files.
# Needs tmux, python3 and valgrind; it runs without a display.
set -euo pipefail

# shellcheck source=bench/two_programs.sh
. "$(dirname "$0")/two_programs.sh"
seed=${SEED:-1798}
days=${DAYS:-1000}
# The pace is the program's own default; the floors use the same.
pace_ms=90
python=$(command -v python3)

start_scratch drawn_day

# The CPU time a process has used so far, user and system together, in nanoseconds. The
# scheduler's count (the first field of schedstat, summed over the threads) is the same time
# that user + sys is split from, but in nanoseconds instead of 10 ms ticks, which matters for a
# program that uses a few hundred milliseconds over a whole run.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }

# The bytes a process has written and its write calls so far (all of them go to the terminal).
io_counts() { awk '/^wchar:/ { bytes = $2 } /^syscw:/ { calls = $2 } END { print bytes, calls }' "/proc/$1/io"; }

# Starts a detached 100 x 50 tmux window on a server of its own that runs COMMAND; a UTF-8
# locale so that the board is ruled as most users see it.
start_window() {
  local socket=$1 command=$2
  sockets+=("$socket")
  tmux -L "$socket" -u -f /dev/null new-session -d -s bench -x 100 -y 50 \
    "export LANG=C.UTF-8; $command"
  tmux -L "$socket" display -p -t bench '#{pid} #{pane_pid}'
}

echo "== the seed: every program must last all $days days with --seed $seed"
for program in "$program_a" "$program_b"; do
  lasted=$("$program" --batch 1 --seed "$seed" --days "$days" 2>/dev/null | awk -F, 'NR == 2 { print $10 }')
  echo "$program: $lasted days"
  if [ "$lasted" != "$days" ]; then
    echo "the run of seed $seed ends early; choose another SEED" >&2
    exit 1
  fi
done

# The program's and the tmux server's CPU (ns), the program's bytes and write calls, and the
# time, on one line.
counters() {
  local pane=$1 server=$2
  echo "$(cpu_ns "$pane") $(cpu_ns "$server") $(io_counts "$pane") $(date +%s.%N)"
}

# One paced run of PROGRAM in a window of its own: snapshots of the program's and the tmux
# server's counters at the start question and at the restart question, so that the start and
# the end of the process stay out of the figures. Appends one line to $out/runs.
measured_run() {
  local label=$1 program=$2 round=$3
  local socket="drawn-day-$$-$label-$round"
  local server pane
  read -r server pane < <(start_window "$socket" "exec '$program' --seed $seed --days $days")
  wait_for_text "$socket" "(Y or N):" 10
  local program_cpu0 server_cpu0 bytes0 calls0 started
  read -r program_cpu0 server_cpu0 bytes0 calls0 started < <(counters "$pane" "$server")
  tmux -L "$socket" send-keys -t bench y Enter
  # Most of the run is slept through without asking tmux anything.
  sleep "$(awk -v d="$days" -v p="$pace_ms" 'BEGIN { t = d * p / 1000 - 2; print (t > 0) ? t : 0 }')"
  wait_for_text "$socket" "Run the simulation again? (Y or N):" 60
  local program_cpu1 server_cpu1 bytes1 calls1 ended
  read -r program_cpu1 server_cpu1 bytes1 calls1 ended < <(counters "$pane" "$server")
  tmux -L "$socket" send-keys -t bench n Enter
  sleep 0.5
  tmux -L "$socket" kill-server 2>/dev/null || true
  echo "$label $round $(( (bytes1 - bytes0) )) $(( calls1 - calls0 )) $(( program_cpu1 - program_cpu0 )) $(( server_cpu1 - server_cpu0 )) $started $ended" >> "$out/runs"
  awk -v l="$label" -v r="$round" -v b="$((bytes1 - bytes0))" -v c="$((calls1 - calls0))" \
      -v p="$((program_cpu1 - program_cpu0))" -v s="$((server_cpu1 - server_cpu0))" \
      -v t0="$started" -v t1="$ended" -v d="$days" 'BEGIN {
    printf "%s round %d: %.0f bytes/day, %.3f writes/day, program %.1f us/day, tmux %.1f us/day, together %.1f us/day (%.3f %% of a core over %.1f s)\n",
           l, r, b / d, c / d, p / d / 1000, s / d / 1000, (p + s) / d / 1000, 100 * (p + s) / 1e9 / (t1 - t0), t1 - t0 }'
}

echo "== $rounds rounds of paced runs, A and B in turn (A = $program_a, B = $program_b)"
: > "$out/runs"
for round in $(seq "$rounds"); do
  measured_run A "$program_a" "$round"
  measured_run B "$program_b" "$round"
done

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The median over one program's runs of one column of $out/runs, divided by the days.
median_per_day() { awk -v l="$1" -v c="$2" -v d="$days" -v s="$3" '$1 == l { print $c / d / s }' "$out/runs" | median; }

echo "== medians per program over $rounds rounds, and B / A"
printf '%-26s %12s %12s %8s\n' "per drawn day" A B "B/A"
for column in "bytes:3:1" "write calls:4:1" "program CPU (us):5:1000" "tmux CPU (us):6:1000" "program + tmux (us):0:1000"; do
  IFS=: read -r name index scale <<< "$column"
  if [ "$index" = 0 ]; then
    # The sum is taken run by run, then the median of the sums.
    a=$(awk -v d="$days" '$1 == "A" { print ($5 + $6) / d / 1000 }' "$out/runs" | median)
    b=$(awk -v d="$days" '$1 == "B" { print ($5 + $6) / d / 1000 }' "$out/runs" | median)
  else
    a=$(median_per_day A "$index" "$scale"); b=$(median_per_day B "$index" "$scale")
  fi
  awk -v n="$name" -v a="$a" -v b="$b" 'BEGIN { printf "%-26s %12.3f %12.3f %8.3f\n", n, a, b, (a > 0) ? b / a : 0 }'
done

# Instructions: perf stat cannot count them on a virtual machine without hardware counters,
# so each program runs once under callgrind, which counts them exactly, at the normal pace in
# the same window (the day's work fits in the pause even at callgrind's speed). The same run
# records the bytes the pane received, for the replay below. The count includes the start and
# the end of the process, which are small beside 1000 days.
recorded_run() {
  local label=$1 program=$2
  local socket="drawn-day-$$-$label-callgrind"
  start_window "$socket" "tmux -L $socket wait-for go; exec valgrind --tool=callgrind \
    --callgrind-out-file='$out/$label.callgrind' '$program' --seed $seed --days $days 2> '$out/$label.valgrind'" > /dev/null
  tmux -L "$socket" pipe-pane -O -t bench "cat > '$out/$label.bytes'"
  tmux -L "$socket" wait-for -S go
  wait_for_text "$socket" "(Y or N):" 60
  tmux -L "$socket" send-keys -t bench y Enter
  sleep "$(awk -v d="$days" -v p="$pace_ms" 'BEGIN { t = d * p / 1000 - 2; print (t > 0) ? t : 0 }')"
  wait_for_text "$socket" "Run the simulation again? (Y or N):" 300
  tmux -L "$socket" send-keys -t bench n Enter
  for _ in $(seq 100); do grep -q "Collected" "$out/$label.valgrind" 2>/dev/null && break; sleep 0.2; done
  tmux -L "$socket" kill-server 2>/dev/null || true
  local instructions frames
  instructions=$(awk '/Collected/ { print $NF }' "$out/$label.valgrind")
  frames=$(grep -aoF $'\e[?2026h' "$out/$label.bytes" | wc -l)
  echo "$label $instructions $frames" >> "$out/instructions"
  awk -v l="$label" -v i="$instructions" -v f="$frames" -v d="$days" 'BEGIN {
    printf "%s: %.1f million instructions in all, %.0f per day; %d frames recorded\n", l, i / 1e6, i / d, f }'
}

echo "== instructions per day (valgrind --tool=callgrind, one paced run each)"
: > "$out/instructions"
recorded_run A "$program_a"
recorded_run B "$program_b"
awk '{ i[$1] = $2 } END { printf "B/A: %.3f\n", i["B"] / i["A"] }' "$out/instructions"

# The floor of waking: a process that does nothing but sleep one pause a day, for the same
# days, and reports its own CPU time over the loop (its start-up left out).
echo "== floor: a process that only sleeps ${pace_ms} ms a day for $days days"
"$python" - "$days" "$pace_ms" <<'EOF'
import resource, sys, time
days, pace = int(sys.argv[1]), int(sys.argv[2]) / 1000
def cpu():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime
start = cpu()
for _ in range(days):
    time.sleep(pace)
used = cpu() - start
print(f"sleeper: {used * 1e6 / days:.1f} us/day ({used * 1000:.1f} ms over {days} days)")
EOF

# The replay writes the bytes a program's pane received back into a fresh 100 x 50 pane: what
# came before the first frame at once, then one frame (from one synchronized-output start to
# the next) every pause, then the rest. The pane's output processing is turned off so that
# tmux receives exactly the recorded bytes. The replayer reports its own CPU over the loop.
cat > "$out/replay.py" <<'EOF'
import os, resource, sys, termios, time
recording, pace, result = sys.argv[1], int(sys.argv[2]) / 1000, sys.argv[3]
data = open(recording, "rb").read()
mark = b"\x1b[?2026h"
pieces = data.split(mark)
chunks = [pieces[0]] + [mark + piece for piece in pieces[1:]]
attributes = termios.tcgetattr(1)
attributes[1] &= ~termios.OPOST
termios.tcsetattr(1, termios.TCSANOW, attributes)
def cpu():
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime
start = cpu()
for chunk in chunks:
    os.write(1, chunk)
    time.sleep(pace)
used = cpu() - start
with open(result, "w") as f:
    print(int(used * 1e9), len(chunks) - 1, file=f)
time.sleep(3600)
EOF

replay_run() {
  local label=$1 server pane
  local socket="drawn-day-$$-$label-replay"
  read -r server pane < <(start_window "$socket" \
    "tmux -L $socket wait-for go; exec '$python' '$out/replay.py' '$out/$label.bytes' $pace_ms '$out/$label.replay'")
  local server_cpu0 server_cpu1
  server_cpu0=$(cpu_ns "$server")
  tmux -L "$socket" wait-for -S go
  until [ -s "$out/$label.replay" ]; do sleep 0.5; done
  server_cpu1=$(cpu_ns "$server")
  tmux -L "$socket" kill-server 2>/dev/null || true
  local replayer frames
  read -r replayer frames < "$out/$label.replay"
  echo "$label $replayer $((server_cpu1 - server_cpu0)) $frames" >> "$out/replays"
  awk -v l="$label" -v r="$replayer" -v s="$((server_cpu1 - server_cpu0))" -v f="$frames" -v d="$days" 'BEGIN {
    printf "replay of %s (%d frames): replayer %.1f us/day, tmux %.1f us/day, together %.1f us/day\n",
           l, f, r / d / 1000, s / d / 1000, (r + s) / d / 1000 }'
}

echo "== replay of each program's recorded bytes into a tmux pane, one frame every ${pace_ms} ms"
: > "$out/replays"
replay_run A
replay_run B

echo "== program + tmux against replay + tmux, per day (medians of the paced runs)"
for label in A B; do
  program=$(awk -v l="$label" -v d="$days" '$1 == l { print $5 / d / 1000 }' "$out/runs" | median)
  server=$(awk -v l="$label" -v d="$days" '$1 == l { print $6 / d / 1000 }' "$out/runs" | median)
  read -r _ replayer replay_server _ < <(grep "^$label " "$out/replays")
  awk -v l="$label" -v p="$program" -v s="$server" -v r="$replayer" -v rs="$replay_server" -v d="$days" 'BEGIN {
    r = r / d / 1000; rs = rs / d / 1000
    printf "%s: program %.1f + tmux %.1f = %.1f us/day; replay %.1f + tmux %.1f = %.1f us/day; ratio %.2f; tmux with the program / tmux with the replay %.2f\n",
           l, p, s, p + s, r, rs, r + rs, (p + s) / (r + rs), s / rs }'
done
