#!/usr/bin/env bash
# Runs the game's benchmarks against a build folder and prints their table, then one line
# "bench: NAME VALUE UNIT" for each. Not part of the test run.
#
#   bash bench/run.sh build
#
# The window benchmarks (start-up, idle, the windowed play-through) need a display: the one in
# $DISPLAY, or else a private Xvfb started here and stopped at the end. Everything else draws
# offscreen with SDL's software renderer. Expect a few minutes.
set -uo pipefail

build=${1:?usage: bash bench/run.sh BUILD_DIR}
bench="$build/bench/game_bench"
assets="$build/assets"
game="$build/quillory"
plain="$build/bench/plain_start"
probe="$build/bench/libpresent_probe.so"
for f in "$bench" "$game" "$plain" "$probe"; do
  if [ ! -e "$f" ]; then
    echo "run.sh: $f is missing; build first: cmake --build $build" >&2
    exit 2
  fi
done
probe=$(realpath "$probe")

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if command -v Xvfb >/dev/null; then
    for n in $(seq 91 140); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      export DISPLAY=":$n"
      break
    done
  else
    echo "run.sh: no display and no Xvfb (Debian package xvfb): the window benchmarks fail" >&2
  fi
fi

rows="$work/rows"
: >"$rows"
# One benchmark: its rows go to the table; a benchmark that fails still gets its lines.
run() {
  local names=$1
  shift
  echo "run.sh: $*" >&2
  if ! "$@" >"$work/out" 2>>"$work/log"; then
    for name in $names; do
      echo "| $name | failed | | NO | see the log below |" >>"$rows"
      echo "bench: $name nan" >>"$work/out"
    done
    tail -5 "$work/log" >&2
  fi
  grep '^|' "$work/out" >>"$rows"
  grep '^bench: ' "$work/out" >>"$work/lines"
}
: >"$work/lines"

run "frame_busy_ratio frame_complete_ratio" "$bench" --assets "$assets" frames 3
run engine_frame_us "$bench" --assets "$assets" engine 5
run hitch_ms "$bench" --assets "$assets" hitch offscreen
run startup_ratio "$bench" --assets "$assets" startup "$game" "$plain" "$probe" 21
run peak_rss_mb env SDL_RENDER_DRIVER=software "$bench" --assets "$assets" memory window
run rss_growth_mb "$bench" --assets "$assets" switches offscreen 50 500
run idle_cpu_pct "$bench" --assets "$assets" idle "$game" 10

echo
echo "| benchmark | result | target | met | measured |"
echo "|---|---|---|---|---|"
cat "$rows"
echo
cat "$work/lines"
