#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# and runs every test there. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-env.sh
build_sanitize "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$sanitize_dir" --output-on-failure -j "$(nproc)" --timeout 600
