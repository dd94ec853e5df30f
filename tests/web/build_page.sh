#!/bin/sh
# Brings the web page up to date before the browser tests (make web builds
# only what changed), and installs the tests' own tools (axe-core, pinned by
# tools/package-lock.json) into WEB_BUILD_DIR/test-tools. Without emscripten
# there is nothing to build; the browser tests then skip. Without npm the
# accessibility check skips.
# Usage: build_page.sh SOURCE_DIR WEB_BUILD_DIR
set -eu
if ! command -v em++ >/dev/null 2>&1; then
  echo "skipped: emscripten (em++) is not installed"
  exit 0
fi
make -C "$1" --no-print-directory web WEB_BUILD="$2" JOBS=2
tools="$2/test-tools"
if command -v npm >/dev/null 2>&1 &&
   ! cmp -s "$1/tests/web/tools/package-lock.json" "$tools/package-lock.json"; then
  mkdir -p "$tools"
  cp "$1/tests/web/tools/package.json" "$1/tests/web/tools/package-lock.json" "$tools/"
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    echo "the test tools could not be installed; the accessibility check skips"
fi
