#!/usr/bin/env bash
# Configures and builds (Release with debug info) into build/, or into the folder that
# TARNVALE_BUILD_DIR names. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir="${TARNVALE_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir"
