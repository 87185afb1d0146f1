# The arguments of a script that measures two builds side by side: PROGRAM_A PROGRAM_B
# [ROUNDS] (3 rounds by default). Sourced by such a script; sets program_a, program_b and
# rounds, or ends the script with its usage.
if [ $# -lt 2 ]; then
  echo "usage: $0 PROGRAM_A PROGRAM_B [ROUNDS]" >&2
  exit 2
fi
program_a=$(realpath "$1")
program_b=$(realpath "$2")
rounds=${3:-3}
