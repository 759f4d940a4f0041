#!/usr/bin/env bash
# The browser tests: builds the web version into build-web/ with the assets of the native build
# (build/ unless QUILLORY_NATIVE_BUILD names another; build it first), installs the pinned
# Playwright and runs the tests in Debian's Chromium. Extra arguments go to Playwright.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$(realpath "${QUILLORY_NATIVE_BUILD:-build}")"
if [ ! -x "$native/quillory" ] || [ ! -d "$native/assets/Final_Images" ]; then
  echo "tests/web/run.sh: no native build in $native; build it first (see the README)" >&2
  exit 1
fi
# Emscripten's JavaScript tools look for acorn here when the node in use is not Debian's.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DQUILLORY_NATIVE_ASSETS="$native/assets" >/dev/null
cmake --build build-web -j"${QUILLORY_JOBS:-$(nproc)}"
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
QUILLORY_NATIVE="$native/quillory" npx playwright test "$@"
