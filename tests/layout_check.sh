#!/bin/sh
# The folders keep their promises: the world and common/ include nothing of the console layer
# or of the programs around the rules; the batch includes nothing of the interactive program;
# only platform/posix/ and platform/windows/ include a system header of a terminal or the
# Windows console. Fails naming each include that breaks one. Usage: layout_check.sh SOURCE_DIR
set -u
root=${1:?usage: layout_check.sh SOURCE_DIR}
cd "$root" || exit 2
status=0
# forbid FOLDERS PATTERN WHY: no #include in FOLDERS may match PATTERN.
forbid() {
  found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" $1 \
            --include='*.cpp' --include='*.h' 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$3:"
    echo "$found"
    status=1
  fi
}
forbid "world common" "platform/|interactive/|batch/|command_line/" \
  "the world and common/ include the console layer or a program around the rules"
forbid "batch" "interactive/" "the batch includes the interactive program"
system_headers="windows\.h|termios\.h|unistd\.h|sys/[a-z]+\.h|poll\.h|conio\.h|io\.h|fcntl\.h|signal\.h|csignal"
forbid "world common interactive batch command_line" "$system_headers" \
  "a system header of a terminal or the Windows console outside platform/"
# The console layer's portable parts (its top folder and vt/) are plain data: only posix/ and
# windows/ know a system.
forbid "$(echo platform/*.h platform/*.cpp platform/vt)" "$system_headers" \
  "a system header in a portable part of the console layer"
exit $status
