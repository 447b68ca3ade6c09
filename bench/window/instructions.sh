#!/bin/sh
# Instructions per reading of each benchmark of window_bench, counted by valgrind's callgrind
# (Debian's valgrind package) inside the function of one reading only, and the ratio of the
# reading in the window to the gauge alone. Counted instructions do not change with the load
# of the machine, as times do.
#   bench/window/instructions.sh BUILD_DIR
set -eu
bench="${1:?the build folder}/bench/window/window_bench"
readings=2000   # the benchmarks' fixed number of readings
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() { # benchmark filter, function of one reading
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect="*$2*" \
        --callgrind-out-file="$out/callgrind.out" "$bench" --benchmark_filter="$1" >/dev/null 2>"$out/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log"
}
for step in creep jump; do
    window=$(count "ReadingInWindow/$step" readingInWindow)
    alone=$(count "GaugeAlone/$step" readingOnGaugeAlone)
    awk -v s="$step" -v w="$window" -v a="$alone" -v n="$readings" 'BEGIN {
        printf "%-6s reading in the window %8.0f, gauge alone %8.0f instructions, window / gauge %.2fx\n",
               s, w / n, a / n, w / a }'
done
