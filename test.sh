#!/usr/bin/env bash
# Builds the program and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
morvane_install_packages
# Benchmarks only when asked: MORVANE_BENCH=ON ./test.sh (or tools/bench-smoke.sh).
# Optimised without debug information, which would cost a quarter of the
# compile time and most of the link time; the sanitizer build keeps it.
morvane_build build -DCMAKE_BUILD_TYPE="${MORVANE_BUILD_TYPE:-Release}" -DMORVANE_BENCH="${MORVANE_BENCH:-OFF}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
