#!/usr/bin/env bash
# The real program measured from outside, beside its peers, each in a private
# Xvfb of the same size:
# - frames per second and processor use of the program over 22 seeds (a
#   fixed calendar time for each, so the same picture every run: every 13th
#   seed from 0, and 93 and 232, the seed of the frame benchmarks), as a
#   distribution with its dearest seed, and of Debian's gleidescope hack over
#   5 runs (bench/FrameRate);
# - start-up phase by phase, beside a bare GLX window and a bare window that
#   draws one textured quad (bench/StartupFigures with its preloaded tracer).
#   bench/program-figures.sh [BUILD_DIR] [SECONDS] [RUNS] [WIDTHxHEIGHT]
# ZINTARA_BENCH_CPUS (a taskset list such as 13,14) pins the measured
# programs, their X servers and everything they start to those cores, so that
# a shared machine's other work takes less of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-20}
runs=${3:-41}
size=${4:-1920x1080}

# The benchmarks build with the tests; the peer comes with the tests' hosts.
bash "$root/tools/install-deps.sh" "$root/tools/packages.txt" "$root/tools/test-packages.txt"
mkdir -p "$build"
"$root/tools/build.sh" "$build" -DBUILD_TESTING=ON -DZINTARA_BENCHMARKS=ON > "$build/figures-build.log" 2>&1 || {
  cat "$build/figures-build.log"
  exit 1
}
# The seed is the calendar time modulo 256; 1000 gives 232.
calendars=$(seq -s, 0 13 247),93,1000
pin=()
[ -z "${ZINTARA_BENCH_CPUS:-}" ] || pin=(taskset -c "$ZINTARA_BENCH_CPUS")
"${pin[@]}" "$build/bench/FrameRate" "$size" "$seconds" --calendar "$calendars" -- "$build/zintara"
"${pin[@]}" "$build/bench/FrameRate" "$size" "$seconds" --runs 5 -- /usr/libexec/xscreensaver/gleidescope --root
echo
"${pin[@]}" "$build/bench/StartupFigures" "$runs" "$size"
