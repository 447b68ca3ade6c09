#!/bin/sh
# Instructions from the start of the process to the end of the first paint, counted by
# valgrind's callgrind (Debian's valgrind package) over every thread, for the bare window, the
# main program and its Velko edition, and the ratios to the bare window. Counted instructions
# do not change with the load of the machine, as times do; waits (for a print scheduler, say)
# count only as far as the process works while waiting.
#   bench/startup/instructions.sh BUILD_DIR
set -eu
bench="${1:?the build folder}/bench/startup/startup_bench"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        "$bench" --child "$1" >/dev/null 2>"$out/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log"
}
bare=$(count bare)
main=$(count main)
velko=$(count velko)
awk -v b="$bare" -v m="$main" -v v="$velko" 'BEGIN {
    printf "instructions to first paint: bare %.1f M, main %.1f M (%.2fx), Velko %.1f M (%.2fx)\n",
           b / 1e6, m / 1e6, m / b, v / 1e6, v / b }'
