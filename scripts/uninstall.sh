#!/usr/bin/env bash
# Removes what make install wrote, as its list names it (paths with DESTDIR),
# then the folders of cpusim's own that became empty.
# Usage: uninstall.sh BUILD/installed-files.txt
set -euo pipefail
manifest=${1:?usage: uninstall.sh installed-files.txt}
if [ ! -f "$manifest" ]; then
  echo "uninstall.sh: $manifest not found (nothing was installed from this build)" >&2
  exit 1
fi
while IFS= read -r path || [ -n "$path" ]; do
  [ -n "$path" ] || continue
  if [ -e "$path" ] || [ -L "$path" ]; then rm -f -- "$path"; fi
done < "$manifest"
# The folders of cpusim's own (share/cpusim and below, share/doc/cpusim), when nothing else lies there.
while IFS= read -r path || [ -n "$path" ]; do
  dir=$(dirname -- "$path")
  while true; do
    case "$dir" in
      */share/cpusim | */share/cpusim/* | */share/doc/cpusim) rmdir -- "$dir" 2>/dev/null || break ;;
      *) break ;;
    esac
    dir=$(dirname -- "$dir")
  done
done < "$manifest"
echo "removed the files of $manifest"
