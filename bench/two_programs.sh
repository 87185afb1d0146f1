# The arguments of a script that measures two builds side by side: PROGRAM_A PROGRAM_B
# [ROUNDS] (3 rounds by default). Sourced by such a script; sets program_a, program_b and
# rounds, or ends the script with its usage; and defines start_scratch, for the directory of
# raw files and the tmux servers to end, and wait_for_text for its tmux panes (each named
# "bench").
if [ $# -lt 2 ]; then
  echo "usage: $0 PROGRAM_A PROGRAM_B [ROUNDS]" >&2
  exit 2
fi
program_a=$(realpath "$1")
program_b=$(realpath "$2")
rounds=${3:-3}

# Waits until the tmux pane on SOCKET shows TEXT, asking every 0.2 s (tmux is asked, not the
# program, and only near the end of a run so that the asking costs tmux next to nothing).
wait_for_text() {
  local socket=$1 text=$2 limit=$3
  for _ in $(seq "$((limit * 5))"); do
    if tmux -L "$socket" capture-pane -p -t bench | grep -qF "$text"; then return 0; fi
    sleep 0.2
  done
  echo "tmux pane on $socket never showed: $text" >&2
  return 1
}

# A directory of raw files for the script, in $out, removed at the end unless KEEP=1; the tmux
# servers named in the array sockets are ended then too.
start_scratch() {
  out=$(mktemp -d "/tmp/$1.XXXXXX")
  sockets=()
  trap end_scratch EXIT
}

end_scratch() {
  for socket in "${sockets[@]}"; do tmux -L "$socket" kill-server 2>/dev/null || true; done
  if [ "${KEEP:-0}" = 1 ]; then echo "raw files kept in $out"; else rm -rf "$out"; fi
}
