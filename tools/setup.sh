#!/usr/bin/env bash
# Installs what building, running and testing Quillory needs on Debian (12 or later).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmp3lame-dev
  fonts-dejavu-core fonts-liberation2 fonts-noto-color-emoji
  # the Debian package and the checks of its menu entry and metainfo
  dpkg-dev file desktop-file-utils appstream
  # CI's second build (clang with its sanitizer runtimes) and its format and lint checks
  clang libclang-rt-dev clang-format clang-tidy
  # real windows for the idle benchmark and hand checks
  xvfb
  # The web build and its browser tests: Emscripten, stb (PNG and TrueType), Chromium; the
  # page's lossless picture recompression (zopflipng, checked with Debian's Python and PIL) and
  # its brotli copies; the native tests of the web picture loader link the GLES 2 library.
  emscripten libstb-dev libgles-dev chromium zopfli brotli python3 python3-pil
)
# Node.js and npm drive the browser tests; a Node.js from elsewhere (which brings its own npm)
# is used as it is.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
