#!/usr/bin/env bash
# Every source file of the project is compiled once in a build: the program, the tests and the
# benchmarks share one core and one console layer, and vary what they run by options. A file
# compiled twice (a second library of the same sources, a test that lists a shared source
# again) is named here, with the number of times, and fails the test.
# Usage: compiled_once.sh COMPILE_COMMANDS_JSON SOURCE_DIR
set -euo pipefail
commands=${1:?usage: compiled_once.sh COMPILE_COMMANDS_JSON SOURCE_DIR}
source_dir=${2:?usage: compiled_once.sh COMPILE_COMMANDS_JSON SOURCE_DIR}
[ -s "$commands" ] || { echo "compiled_once: no compile commands in $commands" >&2; exit 1; }

# CMake writes one "file" line per compile command; the project's are those under SOURCE_DIR.
files=$(sed -n 's/^ *"file": *"\(.*\)",\{0,1\} *$/\1/p' "$commands" | grep -F "$source_dir/" || true)
count=$(grep -c . <<<"$files" || true)
if [ "$count" = 0 ]; then
  echo "compiled_once: no file of $source_dir among the compile commands of $commands" >&2
  exit 1
fi
twice=$(sort <<<"$files" | uniq -cd)
if [ -n "$twice" ]; then
  echo "compiled_once: compiled more than once (times, file):" >&2
  echo "$twice" >&2
  exit 1
fi
echo "compiled_once: $count compile commands, each of its own file"
