#!/usr/bin/env bash
# Builds and starts the companion program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DTARNVALE_BUILD_TESTS=OFF
exec build/bin/Tarnvale.exe "$@"
