#!/usr/bin/env bash
# Builds the programs without the tests into build-run/ and starts the companion program. The
# tests build into build/ (scripts/test.sh): neither command touches the other's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
TARNVALE_BUILD_DIR=build-run scripts/build.sh -DTARNVALE_BUILD_TESTS=OFF
exec build-run/bin/Tarnvale.exe "$@"
