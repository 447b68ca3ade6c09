# Sourced by the sanitizer and fuzzing scripts: the build folder and how reports end a run.
# Every error stops the program with a failure; leaks count as errors, except the few inside
# third-party libraries that lsan.supp lists.
sanitize_dir=build-sanitize
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

# Configures and builds $sanitize_dir with clang, both sanitizers and the fuzz targets.
# Extra arguments go to cmake.
build_sanitize() {
  scripts/install-deps.sh sanitize
  cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DTARNVALE_BUILD_TESTS=ON -DTARNVALE_SANITIZE=ON -DTARNVALE_BUILD_FUZZ=ON "$@"
  cmake --build "$sanitize_dir"
}
