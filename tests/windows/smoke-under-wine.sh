#!/usr/bin/env bash
# Smoke test of the Windows program on a console, under wine inside tmux: the start question,
# a run whose board is drawn from row 1 in the right colours, the census, the restart question
# answered with n, and exit status 0; a big city's part in half blocks, moved by an arrow. Runs the program for a short run (wine-env.sh).
set -euo pipefail
build_dir=$(cd "${1:?usage: smoke-under-wine.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/wine-env.sh"

work=$(mktemp -d)
socket="zombie-city-smoke-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p "$@" -t smoke; }
# Waits up to $2 seconds for the screen (captured with the options that follow, such as -e for
# colours) to show the extended regular expression $1.
wait_for() {
  local pattern=$1 deadline=$((SECONDS + $2))
  shift 2
  until screen "$@" | grep -Eq -- "$pattern"; do
    if ((SECONDS >= deadline)); then
      echo "smoke: timed out waiting for: $pattern" >&2
      screen >&2
      return 1
    fi
    sleep 0.2
  done
}
fail() {
  echo "smoke: $*" >&2
  screen -e >&2
  exit 1
}
# Starts the program anew with the options $1 in the 100 x 50 window and answers its start
# question.
start_run() {
  rm -f "$work/status"
  tmux -L "$socket" kill-session -t smoke
  tmux -L "$socket" new-session -d -s smoke -x 100 -y 50 \
    "wine '$program' $1; echo \$? > '$work/status'; sleep 30"
  wait_for 'Ready to start the simulation\? \(Y or N\):' 60
  tmux -L "$socket" send-keys -t smoke y Enter
}

tmux -L "$socket" new-session -d -s smoke -x 100 -y 50 \
  "wine '$program' $short_run; echo \$? > '$work/status'; sleep 30"

wait_for 'Ready to start the simulation\? \(Y or N\):' 60
tmux -L "$socket" send-keys -t smoke y Enter
wait_for '^\*{15} DAY [0-9]+ \*{15}$' 60

wait_for $'\e\\[97m\e\\[44mH' 30 -e || fail "no H in bright white on blue"
wait_for $'\e\\[31m\e\\[42mZ' 30 -e || fail "no Z in red on green"

wait_for 'Simulation Ended: Run the simulation again\? \(Y or N\):' 120
# Row 0 blank, the header on row 1, the ruled board on rows 2 to 42 (its line bytes shown as
# boxes), and the census right below it, where the last frame left the cursor.
rows=$(screen)
[ -z "$(sed -n 1p <<<"$rows")" ] || fail "row 0 is not blank"
sed -n 2p <<<"$rows" | grep -Eq '^\*{15} DAY [0-9]+ \*{15}$' || fail "no header on row 1"
# The board, with the population chart one blank column to its right.
sed -n 3p <<<"$rows" | grep -Eq '^┌(─┬){19}─┐ ' || fail "no top of the board on row 2"
sed -n 3p <<<"$rows" | grep -q 'highest' || fail "no chart beside the board"
[ "$(sed -n 4,42p <<<"$rows" | grep -Ec '^│(.│){20}( |$)|^├(─┼){19}─┤( |$)')" = 39 ] ||
  fail "rows 3 to 41 are not the board's"
sed -n 43p <<<"$rows" | grep -Eq '^└(─┴){19}─┘ ' || fail "no bottom of the board on row 42"
sed -n 44p <<<"$rows" | grep -Eq '^\*{15} CENSUS for DAY 25 \*{15}$' || fail "no census on row 43"
[ "$(tmux -L "$socket" display -p -t smoke '#{cursor_flag}')" = 1 ] ||
  fail "the cursor is hidden at the question"
tmux -L "$socket" send-keys -t smoke n Enter
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.2; done
[ -s "$work/status" ] || fail "the program did not exit"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"

# The keys of a run, on the real pace: Space pauses (the status line says so), q ends the run
# with its census and the question.
start_run "$full_run"
wait_for '^Humans [0-9]+  Zombies [0-9]+  90 ms a day' 60
tmux -L "$socket" send-keys -t smoke Space
wait_for '^Humans [0-9]+  Zombies [0-9]+  90 ms a day  paused' 10 || fail "Space did not pause"
day=$(screen | sed -n 2p)
sleep 1
[ "$(screen | sed -n 2p)" = "$day" ] || fail "a day passed while paused"
tmux -L "$socket" send-keys -t smoke q
wait_for 'Simulation Ended: Run the simulation again\? \(Y or N\):' 10 || fail "q did not end the run"
screen | sed -n 44p | grep -Eq '^\*{15} CENSUS for DAY [0-9]+ \*{15}$' || fail "no census after q"
tmux -L "$socket" send-keys -t smoke n Enter
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.2; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the program did not exit with 0 after q"

# A city bigger than the window: the part around the view point in half blocks of both cells'
# colours (a human over a zombie: blue on green), the status line naming its rows and columns,
# and the right arrow moving it a quarter of the part.
start_run "--size 200 --humans 12000 --zombies 1500 --seed 7 --delay 200"
wait_for 'rows 54-147 of 200, cols 51-150 of 200' 60 || fail "no part of the big city"
wait_for $'\e\\[34m\e\\[42m▀|\e\\[42m\e\\[34m▀' 30 -e || fail "no human over a zombie in blue on green"
tmux -L "$socket" send-keys -t smoke Right
wait_for 'rows 54-147 of 200, cols 76-175 of 200' 10 || fail "the right arrow did not move the part"
tmux -L "$socket" send-keys -t smoke q
wait_for 'Simulation Ended: Run the simulation again\? \(Y or N\):' 10 || fail "q did not end the big run"
tmux -L "$socket" send-keys -t smoke n Enter
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.2; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the big run did not exit with 0"
echo "smoke: start question, board on rows 1-42 in colour, census below it, restart question, exit 0;"
echo "       Space paused a run, q ended it with its census; a big city's part in half blocks,"
echo "       moved by the right arrow"
