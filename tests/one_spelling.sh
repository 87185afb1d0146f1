#!/bin/sh
# Each setting of the table is spelled in one source file only: world/setting_table.cpp. Fails
# naming the files when another source file (tests and docs aside) spells a setting's option
# ("--human-breed", or "human-breed" for the names with a dash, or the name in quotes), or when
# no file does. Usage: one_spelling.sh SOURCE_DIR
set -u
root=${1:?usage: one_spelling.sh SOURCE_DIR}
cd "$root" || exit 2
status=0
for name in size humans zombies human-breed zombie-breed starve days; do
  pattern="--$name([^a-z-]|\$)|\"$name\""
  case $name in *-*) pattern="$pattern|$name" ;; esac
  files=$(grep -rlE -e "$pattern" --include='*.cpp' --include='*.h' --include='*.hpp' \
            --include='*.in' --include='*.cmake' --include='CMakeLists.txt' \
            common world interactive batch command_line platform bench cmake CMakeLists.txt \
            2>/dev/null | sort)
  count=$(printf '%s' "$files" | grep -c .)
  if [ "$count" -ne 1 ]; then
    echo "the setting '$name' is spelled in $count source files, not in one:" ${files:-none}
    status=1
  fi
done
exit $status
