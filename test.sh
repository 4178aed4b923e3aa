#!/usr/bin/env bash
# Builds the program and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
morvane_install_packages
# Benchmarks only when asked: MORVANE_BENCH=ON ./test.sh (or tools/bench-smoke.sh).
morvane_build build -DMORVANE_BENCH="${MORVANE_BENCH:-OFF}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
