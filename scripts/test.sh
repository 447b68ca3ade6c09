#!/usr/bin/env bash
# Builds everything and runs every test. Widget tests draw offscreen. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DTARNVALE_BUILD_TESTS=ON "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
