#!/bin/sh
# Fails when a C++ source of the tree is not laid out as .clang-format says,
# naming the files; a table that keeps its own layout sits between
# "clang-format off" and "clang-format on" comments.
# Usage: code_format.sh SOURCE_DIR
set -u
cd "$1" || exit 2
if [ -d .git ] || [ -f .git ]; then
  files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'bench/*.h' 'bench/*.c' 'tools/*.cpp')
else
  files=$(find src tests bench tools -name '*.cpp' -o -name '*.h' -o -name '*.c')
fi
# One version of the formatter, since versions lay code out differently.
unformatted=""
for f in $files; do
  clang-format-14 --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted="$unformatted $f"
done
if [ -n "$unformatted" ]; then
  echo "not laid out as .clang-format says (clang-format-14 -i FILE):$unformatted"
  exit 1
fi
