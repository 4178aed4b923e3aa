#!/usr/bin/env bash
# Builds the benchmarks into <build dir> and runs each one briefly, so they
# keep compiling and running; the figures of such a run mean nothing.
# Usage: tools/bench-smoke.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
dir=${1:-build}
morvane_build "$dir" -DMORVANE_BENCH=ON
export QT_QPA_PLATFORM=offscreen
export MORVANE_BENCH_PHOTOS=4
export MORVANE_BENCH_HEIC_FILES=4
failed=0
for bench in "$dir"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if ! "$bench" --benchmark_min_time=0.01; then
    echo "FAILED: $(basename "$bench")"
    failed=1
  fi
done
exit $failed
