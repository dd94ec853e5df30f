#!/bin/sh
# Runs test programs, each with a temporary folder of its own, and fails when
# one of them leaves anything behind in it.
# Usage: leaves_no_files.sh TEST_PROGRAM...
set -u
top=$(mktemp -d)
status=0
for program in "$@"; do
  mkdir "$top/run"
  if ! TMPDIR="$top/run" TEST_TMPDIR="$top/run/" "$program" >"$top/output" 2>&1; then
    echo "$program failed:"
    tail -n 20 "$top/output"
    status=1
  fi
  left=$(ls -A "$top/run")
  if [ -n "$left" ]; then
    echo "$program left in its temporary folder: $left"
    status=1
  fi
  rm -rf "$top/run"
done
rm -rf "$top"
exit $status
