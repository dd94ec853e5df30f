#!/bin/sh
# Checks that the page is built (make web, which make test runs first; this
# builds nothing) and installs the tests' own tools (axe-core, pinned by
# tools/package-lock.json) into WEB_BUILD_DIR/test-tools. Without npm the
# accessibility check skips.
# Usage: page_ready.sh SOURCE_DIR WEB_BUILD_DIR
set -eu
site="$2/site"
for f in index.html cpusim.js cpusim.wasm version.txt; do
  if [ ! -f "$site/$f" ]; then
    echo "the page is not built: $site/$f is missing (make web builds it, make test too)" >&2
    exit 1
  fi
done
tools="$2/test-tools"
if command -v npm >/dev/null 2>&1 &&
   ! cmp -s "$1/tests/web/tools/package-lock.json" "$tools/package-lock.json"; then
  mkdir -p "$tools"
  cp "$1/tests/web/tools/package.json" "$1/tests/web/tools/package-lock.json" "$tools/"
  (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    echo "the test tools could not be installed; the accessibility check skips"
fi
