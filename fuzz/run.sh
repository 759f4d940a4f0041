#!/usr/bin/env bash
# Builds the fuzz targets in BUILD_DIR and runs them side by side, each for SECONDS seconds.
#
#   bash fuzz/run.sh BUILD_DIR SECONDS
#
# BUILD_DIR is a clang build folder of its own: when it has not been configured yet it is
# configured here (clang, -DQUILLORY_FUZZ=ON, no tests or benchmarks). Each target starts from
# its committed seeds (fuzz/corpus/<target>/, never changed here) and a working corpus in
# BUILD_DIR/fuzz-corpus/<target>/ that grows from run to run. Any finding (a crash, a sanitizer
# report, a leak, an input that runs over 10 s or 2 GB) fails the run: the input is kept in
# BUILD_DIR/fuzz-findings/<target>/ and the end of the log is shown. Exit status 0 when no
# target found anything.
set -euo pipefail

if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
  echo "usage: bash fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
targets=(plist embedded settings png)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLORY_FUZZ=ON \
    -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF
elif ! grep -q '^QUILLORY_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake "$build" -DQUILLORY_FUZZ=ON
fi
cmake --build "$build" --target fuzz -j"${FUZZ_BUILD_JOBS:-6}"

# The targets run side by side, each for SECONDS seconds of the clock.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' INT TERM
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for $seconds s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$here/corpus/$target" \
    >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/fuzz-$target.log"
  if wait "${pids[$i]}"; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $target: /" || true
  else
    echo "fuzz: $target found a problem; the input is in $build/fuzz-findings/$target/, the log in $log" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
