#!/bin/sh
# Brings the web page up to date before the browser tests (make web builds
# only what changed). Without emscripten there is nothing to build; the
# browser tests then skip.
# Usage: build_page.sh SOURCE_DIR WEB_BUILD_DIR
set -eu
if ! command -v em++ >/dev/null 2>&1; then
  echo "skipped: emscripten (em++) is not installed"
  exit 0
fi
exec make -C "$1" --no-print-directory web WEB_BUILD="$2" JOBS=2
