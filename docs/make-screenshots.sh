#!/usr/bin/env bash
# Writes the README's screenshots: the screenshot tour (level 1 played from the main menu,
# drawn by SDL's software renderer), four of its screens made 512 pixels wide.
#
#   bash docs/make-screenshots.sh build
set -euo pipefail
build=${1:?usage: bash docs/make-screenshots.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/quillory" --headless --autoplay 1 \
  --screenshot-dir "$work/shots" --data-dir "$work/data" >/dev/null
for shot in main-menu level-select level-1 level-1-complete; do
  "$build/bench/game_bench" shrink "$(ls "$work/shots/"*-"$shot".png)" "$here/$shot.png" 512
done
ls -l "$here"/*.png
