#!/usr/bin/env bash
# The browser tests: builds the web version into build-web/ with the assets of the native build
# (build/ unless QUILLORY_NATIVE_BUILD names another; build it first), installs the pinned
# Playwright and runs the tests in Debian's Chromium on a free port of 127.0.0.1 (or
# QUILLORY_WEB_PORT). Extra arguments go to Playwright.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="$(realpath "${QUILLORY_NATIVE_BUILD:-build}")"
if [ ! -x "$native/quillory" ] || [ ! -d "$native/assets/Final_Images" ]; then
  echo "tests/web/run.sh: no native build in $native; build it first (see the README)" >&2
  exit 1
fi
# The site ships the level pictures at twice the density, which the native build paints only
# when asked: ask it once.
if [ ! -d "$native/assets-2x/Final_Images" ]; then
  echo "tests/web/run.sh: painting the pictures at twice the density in $native (-DQUILLORY_DENSE_PICTURES=ON)"
  cmake -S . -B "$native" -DQUILLORY_DENSE_PICTURES=ON >/dev/null
  cmake --build "$native" -j"${QUILLORY_JOBS:-$(nproc)}" --target quillory_generated_assets
fi
# Emscripten's JavaScript tools look for acorn here when the node in use is not Debian's.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DQUILLORY_NATIVE_ASSETS="$native/assets" >/dev/null
cmake --build build-web -j"${QUILLORY_JOBS:-$(nproc)}"
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
# The static server's port: QUILLORY_WEB_PORT when set, otherwise one the system has free right
# now, so that two runs on one machine (or anything else on a fixed port) never collide.
if [ -z "${QUILLORY_WEB_PORT:-}" ]; then
  QUILLORY_WEB_PORT="$(python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')"
fi
case "$QUILLORY_WEB_PORT" in
  ''|*[!0-9]*) echo "tests/web/run.sh: QUILLORY_WEB_PORT must be a port number, not '$QUILLORY_WEB_PORT'" >&2; exit 2 ;;
esac
export QUILLORY_WEB_PORT
echo "tests/web/run.sh: serving the page on 127.0.0.1:$QUILLORY_WEB_PORT"
QUILLORY_NATIVE="$native/quillory" npx playwright test "$@"
