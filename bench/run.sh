#!/usr/bin/env bash
# Runs the game's benchmarks against a build folder and prints their table, then one line
# "bench: NAME MEDIAN UNIT (min MIN, max MAX, N runs)" for each figure. Not part of the test run.
#
#   bash bench/run.sh build
#
# Every figure is the median of at least five runs, each of them paired: the game and its
# baseline measured in the same run, interleaved frame by frame or start by start, so that the
# machine's load falls on both alike. The frame benchmarks run pinned to two cores when taskset
# is there: $BENCH_CPUS, or the two idlest at the start.
#
# The window benchmarks (start-up, idle, the windowed play-throughs) need a display: the one in
# $DISPLAY, or else a private Xvfb started here and stopped at the end. Expect about four
# minutes.
set -uo pipefail

build=${1:?usage: bash bench/run.sh BUILD_DIR}
runs=${BENCH_RUNS:-5}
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

# The single-threaded frame benchmarks run pinned to two cores; the play-throughs, start-ups
# and idle runs are left to the scheduler (Mesa's OpenGL draws on as many threads as there are
# cores).
# Unless BENCH_CPUS names them, the two cores that were idlest over one second.
idlest_cores() {
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{ n = NF / 2; print $(n + 5) - $5, substr($1, 4) }' |
    sort -rn | head -2 | awk '{ print $2 }' | paste -sd, -
}
pin=()
cpus=""
if command -v taskset >/dev/null; then
  cpus=${BENCH_CPUS:-$(idlest_cores)}
  [ -n "$cpus" ] && pin=(taskset -c "$cpus")
fi

: >"$work/lines"
# One benchmark process: its "bench:" and "note:" lines are kept; one that fails says so.
run() {
  echo "run.sh: $*" >&2
  if ! "$@" >"$work/out" 2>>"$work/log"; then
    echo "failed: $*" >>"$work/lines"
    tail -5 "$work/log" >&2
  fi
  grep -E '^(bench|note): ' "$work/out" >>"$work/lines"
}

started=$(date +%s)
run "${pin[@]}" "$bench" --assets "$assets" frames "$runs"
# The same with the renderer's quick ways for particles and changed regions off: the figures
# before them, and the PSNR of what they change.
run "${pin[@]}" "$bench" --assets "$assets" frames "$runs" plain
run "$bench" --assets "$assets" particle-psnr
run "${pin[@]}" "$bench" --assets "$assets" engine "$runs"
# The windowed play-throughs, one process each (peak memory is the process's): the renderer a
# player gets by default, SDL's software renderer unless that is the default, and OpenGL named
# (on a machine without a graphics device the default is the software renderer), taking turns.
default_is_software=""
for i in $(seq "$runs"); do
  run "$bench" --assets "$assets" play window
  if [ "$i" = 1 ] && grep -q '^note: hitch_ms .* on software;' "$work/out"; then
    default_is_software=yes
  fi
  if [ -z "$default_is_software" ]; then
    run env SDL_RENDER_DRIVER=software "$bench" --assets "$assets" play window software
  fi
  run env SDL_RENDER_DRIVER=opengl "$bench" --assets "$assets" play window opengl
done
# OpenGL's frames as drawn (dimmers folded, pictures at their own size sampled nearest),
# against the same frames drawn whole the plain way.
run env SDL_RENDER_DRIVER=opengl "$bench" --assets "$assets" drawn-psnr
run "$bench" --assets "$assets" startup "$game" "$plain" "$probe" 21
run "$bench" --assets "$assets" switches offscreen 50 500
run "$bench" --assets "$assets" idle "$game" 5 "$runs"
elapsed=$(($(date +%s) - started))

# name, comparison, target; figures without one are shown as details. Where the software
# renderer is the default, the default's line carries the software renderer's targets. No
# hitches on either renderer: OpenGL named is held to the same line.
if [ -n "$default_is_software" ]; then
  renderer_targets="peak_rss_mb <= 40"
else
  renderer_targets="peak_rss_mb <= 80
hitch_ms_software <= 16.7
peak_rss_mb_software <= 40"
fi
targets="frame_busy_ratio <= 0.60
frame_complete_ratio <= 0.80
frame_psnr_competent >= 50
particle_psnr_frame >= 40
drawn_psnr_opengl >= 40
engine_frame_us <= 30
hitch_ms <= 16.7
hitch_ms_opengl <= 16.7
$renderer_targets
startup_ratio <= 1.10
rss_growth_mb <= 1
idle_cpu_pct <= 0.2"

echo
echo "Run of $(date -u '+%Y-%m-%d %H:%M UTC'), $elapsed s, frame benchmarks on cores ${cpus:-any}:"
echo
echo "| benchmark | median (min - max, runs) | target | met | measured |"
echo "|---|---|---|---|---|"
printf '%s\n' "$targets" | awk -v linesfile="$work/lines" '
  BEGIN {
    while ((getline l < linesfile) > 0) {
      n = split(l, f, " ")
      if (f[1] == "bench:") {
        name = f[2]
        if (!(name in count)) order[++names] = name
        values[name, ++count[name]] = f[3]
        unit[name] = f[4]
      } else if (f[1] == "note:") {
        name = f[2]
        sub(/^note: [^ ]+ /, "", l)
        note[name] = l
      } else if (f[1] == "failed:") {
        failed = failed l "; "
      }
    }
  }
  NF == 3 { cmp[$1] = $2; target[$1] = $3 }
  function num(v) { return v == "inf" ? 1e308 : (v == "-inf" ? -1e308 : v + 0) }
  function fmt(v) { return v >= 1e308 ? "inf" : sprintf("%.3g", v) }
  END {
    for (i = 1; i <= names; i++) {
      name = order[i]
      k = count[name]
      for (j = 1; j <= k; j++) v[j] = num(values[name, j])
      for (a = 2; a <= k; a++) { x = v[a]; for (b = a - 1; b >= 1 && v[b] > x; b--) v[b + 1] = v[b]; v[b + 1] = x }
      med = (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
      spread = k > 1 ? sprintf(" (%s - %s, %d)", fmt(v[1]), fmt(v[k]), k) : " (1 run)"
      met = ""
      tgt = ""
      if (name in cmp) {
        tgt = cmp[name] " " target[name]
        ok = cmp[name] == "<=" ? med <= target[name] + 0 : med >= target[name] + 0
        met = ok ? "yes" : "NO"
      }
      printf "| %s | %s %s%s | %s | %s | %s |\n", name, fmt(med), unit[name], spread, tgt, met, note[name]
      line[i] = sprintf("bench: %s %s %s (min %s, max %s, %d runs)", name, fmt(med), unit[name], fmt(v[1]), fmt(v[k]), k)
    }
    for (name in cmp) if (!(name in count)) printf "| %s | missing | %s %s | NO | did not run |\n", name, cmp[name], target[name]
    if (failed != "") printf "\nFailed: %s\n", failed
    print ""
    for (i = 1; i <= names; i++) print line[i]
  }'
