#!/usr/bin/env bash
# Runs each fuzz target of build-sanitize/ (made by scripts/sanitize.sh) for the given seconds
# (60 by default) on its seed corpus in fuzz/corpus/. New inputs go to a temporary folder, never
# into the tree; a crash, leak or broken property is kept as build-sanitize/fuzz/crash-<target>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-env.sh
seconds="${1:-60}"
cmake --build "$sanitize_dir" --target fuzz_targets
found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
for corpus in fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  target="$sanitize_dir/fuzz/fuzz_${name//-/_}"
  mkdir -p "$found/$name"
  echo "== $name: ${seconds} s"
  options="$ASAN_OPTIONS"
  # The signature check runs deep in OpenSSL, which keeps no frame pointers: the slow unwinder
  # shows the library's own functions in a leak's stack, which the suppressions name. It costs
  # the other targets most of their speed, so only this one takes it; 16 frames reach them.
  [ "$name" = code-signature ] && options="$options:fast_unwind_on_malloc=0:malloc_context_size=16"
  # A dictionary of the format's own tokens, where there is one, takes the search past them.
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  ASAN_OPTIONS="$options" "$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$sanitize_dir/fuzz/crash-$name-" "$found/$name" "$corpus"
done
