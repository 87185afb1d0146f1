#!/usr/bin/env bash
# Counts the instructions of a drawn day's drawing side for two builds: each program runs the
# seeded 1000-day run under callgrind in a 100 x 50 tmux window (so the status line and the
# chart are shown), at a short pace so that the run takes a minute or two, answering y and then
# n; callgrind_annotate's inclusive counts of composing the board (City::display), the diff and
# the paint (FramePainter::paint, the front buffer's diff in it), the chart
# (PopulationChart::draw) and the kept rows' end (WindowModel::endFrame) are divided by the
# days. Instructions do not depend on the machine's load, so one run of each is enough.
#
# Usage: bench/drawing_side.sh PROGRAM_A PROGRAM_B
# Settings through the environment: SEED (default 1798), DAYS (1000), DELAY (5 ms),
# KEEP=1 keeps the directory of raw files. Needs tmux and valgrind.
set -euo pipefail

# shellcheck source=bench/two_programs.sh
. "$(dirname "$0")/two_programs.sh"
seed=${SEED:-1798}
days=${DAYS:-1000}
delay=${DELAY:-5}

start_scratch drawing_side

# The parts of a day, as callgrind_annotate names them.
parts=("City::display" "FramePainter::paint" "PopulationChart::draw" "WindowModel::endFrame")

counted_run() {
  local label=$1 program=$2
  local socket="drawing-side-$$-$label"
  sockets+=("$socket")
  tmux -L "$socket" -u -f /dev/null new-session -d -s bench -x 100 -y 50 \
    "export LANG=C.UTF-8; tmux -L $socket wait-for go; exec valgrind --tool=callgrind \
     --callgrind-out-file='$out/$label.callgrind' '$program' --seed $seed --days $days \
     --delay $delay 2> '$out/$label.valgrind'"
  tmux -L "$socket" pipe-pane -O -t bench "cat > '$out/$label.bytes'"
  tmux -L "$socket" wait-for -S go
  wait_for_text "$socket" "(Y or N):" 60
  tmux -L "$socket" send-keys -t bench y Enter
  wait_for_text "$socket" "Run the simulation again? (Y or N):" 600
  tmux -L "$socket" send-keys -t bench n Enter
  for _ in $(seq 100); do grep -q "Collected" "$out/$label.valgrind" 2>/dev/null && break; sleep 0.2; done
  tmux -L "$socket" kill-server 2>/dev/null || true
  callgrind_annotate --inclusive=yes "$out/$label.callgrind" > "$out/$label.annotated" 2>/dev/null
  local whole sum=0 count
  whole=$(awk '/Collected/ { print $NF }' "$out/$label.valgrind")
  printf '%s (%s)\n' "$label" "$program"
  printf '  %-24s %10.0f\n' "whole program" "$(awk -v i="$whole" -v d="$days" 'BEGIN { print i / d }')"
  for part in "${parts[@]}"; do
    # The first line naming the function with its own parameter list is its inclusive count.
    count=$(grep -F "${part}(" "$out/$label.annotated" | head -1 | awk '{ gsub(",", "", $1); print $1 }' || true)
    count=${count:-0}
    sum=$((sum + count))
    printf '  %-24s %10.0f\n' "$part" "$(awk -v i="$count" -v d="$days" 'BEGIN { print i / d }')"
  done
  printf '  %-24s %10.0f\n' "the drawing side" "$(awk -v i="$sum" -v d="$days" 'BEGIN { print i / d }')"
  echo "$label $sum" >> "$out/sums"
}

: > "$out/sums"
counted_run A "$program_a"
counted_run B "$program_b"
awk '{ s[$1] = $2 } END { printf "the drawing side, B / A: %.3f\n", s["B"] / s["A"] }' "$out/sums"
