#!/usr/bin/env bash
# Ctrl-C at a question, under wine inside tmux, ends the line: what the shell writes next
# starts on a line of its own, not after the half-typed answer. Runs the program for a short run.
set -euo pipefail
build_dir=$(cd "${1:?usage: ctrl-c-under-wine.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh"

socket="zombie-city-ctrl-c-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
screen() { tmux -L "$socket" capture-pane -p -t ctrl-c; }
wait_for() {
  local pattern=$1 deadline=$((SECONDS + $2))
  until screen | grep -Eq -- "$pattern"; do
    if ((SECONDS >= deadline)); then
      echo "ctrl-c: timed out waiting for: $pattern" >&2
      screen >&2
      exit 1
    fi
    sleep 0.2
  done
}

tmux -L "$socket" new-session -d -s ctrl-c -x 100 -y 50 "wine '$program' $short_run; echo shell-again; sleep 30"
wait_for 'Ready to start the simulation\? \(Y or N\): ?$' 60
tmux -L "$socket" send-keys -t ctrl-c a b
wait_for 'Ready to start the simulation\? \(Y or N\): ab$' 30
tmux -L "$socket" send-keys -t ctrl-c C-c
wait_for 'shell-again' 30
if ! screen | grep -q '^shell-again$'; then
  echo "ctrl-c: the line was not ended:" >&2
  screen >&2
  exit 1
fi
echo "ctrl-c: the half-typed answer's line is ended"
