#!/usr/bin/env bash
# Ctrl-C in a batch, under wine inside tmux: the batch ends within a moment, with the status
# of an interrupted program (STATUS_CONTROL_C_EXIT, not the 3 of an abort), and its CSV holds
# whole rows only.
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
