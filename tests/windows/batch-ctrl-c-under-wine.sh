#!/usr/bin/env bash
# Ctrl-C in a batch, under wine inside tmux: the batch ends within a moment, with the status
# of an interrupted program (STATUS_CONTROL_C_EXIT, not the 3 of an abort), and its CSV holds
# whole rows only; and with its CSV on standard output into a pipe nobody reads, it ends
# within a second of Ctrl-C all the same.
set -euo pipefail
build_dir=$(cd "${1:?usage: batch-ctrl-c-under-wine.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh"

socket="zombie-city-batch-ctrl-c-$$"
out=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$out"' EXIT
screen() { tmux -L "$socket" capture-pane -p -t batch; }
csv="$out/stopped.csv"

tmux -L "$socket" new-session -d -s batch -x 100 -y 50 \
  "wine '$program' --batch 1000000 --size 12 --humans 40 --zombies 4 --days 200 --seed 5 \
     --csv '$(winepath -w "$csv" 2>/dev/null)' < /dev/null; echo status=\$?; sleep 30"
deadline=$((SECONDS + 60))
until [[ -s $csv ]] && (($(wc -l < "$csv") > 10)); do
  if ((SECONDS >= deadline)); then
    echo "batch ctrl-c: no rows were written:" >&2
    screen >&2
    exit 1
  fi
  sleep 0.2
done
tmux -L "$socket" send-keys -t batch C-c
deadline=$((SECONDS + 10))
until screen | grep -q '^status='; do
  if ((SECONDS >= deadline)); then
    echo "batch ctrl-c: still running 10 s after Ctrl-C:" >&2
    screen >&2
    exit 1
  fi
  sleep 0.1
done
status=$(screen | sed -n 's/^status=//p')
# wine hands the low byte of the Windows exit code to the shell: 0xC000013A gives 0x3A.
if [[ $status != 58 ]]; then
  echo "batch ctrl-c: ended with status $status, not that of an interrupt (58):" >&2
  screen >&2
  exit 1
fi
if [[ $(tail -c 1 "$csv" | od -An -c | tr -d ' ') != '\n' ]] ||
   grep -vcE '^([0-9]+,){7}classic,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[a-z_]+$' "$csv" | grep -qv '^1$'; then
  echo "batch ctrl-c: the CSV holds more than whole rows:" >&2
  tail -3 "$csv" >&2
  exit 1
fi
echo "batch ctrl-c: ended with the status of an interrupt, $(($(wc -l < "$csv") - 1)) whole rows kept"

# The pipe's reader ignores Ctrl-C and never reads: the batch's write blocks there.
tmux -L "$socket" kill-server 2>/dev/null || true
ended="$out/status"
tmux -L "$socket" new-session -d -s batch -x 100 -y 50 \
  "{ wine '$program' --batch 1000000 --size 12 --humans 40 --zombies 4 --days 200 --seed 5 \
       < /dev/null 2> /dev/null; echo \$? > '$ended'; } | (trap '' INT; sleep 60); sleep 30"
sleep 8  # wine's start, and long enough to fill the pipe
if [[ -e $ended ]]; then
  echo "batch ctrl-c: the batch into a pipe ended before Ctrl-C (status $(cat "$ended"))" >&2
  exit 1
fi
tmux -L "$socket" send-keys -t batch C-c
start=$(date +%s%N)
until [[ -s $ended ]] || (($(date +%s%N) - start > 1000000000)); do sleep 0.02; done
if [[ ! -s $ended ]]; then
  echo "batch ctrl-c: still running a second after Ctrl-C, blocked on the pipe" >&2
  exit 1
fi
if [[ $(cat "$ended") != 58 ]]; then
  echo "batch ctrl-c: blocked on a pipe, ended with status $(cat "$ended"), not 58" >&2
  exit 1
fi
echo "batch ctrl-c: blocked on a pipe nobody reads, ended by Ctrl-C after $((($(date +%s%N) - start) / 1000000)) ms or less"
