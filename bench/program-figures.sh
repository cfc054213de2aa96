#!/usr/bin/env bash
# The real program measured from outside, beside its peers, each in a private
# Xvfb of the same size:
# - frames per second and processor use of the program (with a fixed
#   calendar time, seed 232, so the same picture every run) and of Debian's
#   gleidescope hack (bench/FrameRate);
# - start-up phase by phase, beside a bare GLX window and a bare window that
#   draws one textured quad (bench/StartupFigures with its preloaded tracer).
#   bench/program-figures.sh [BUILD_DIR] [SECONDS] [RUNS] [WIDTHxHEIGHT]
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
"$build/bench/FrameRate" "$size" "$seconds" --calendar 1000 -- "$build/zintara"
"$build/bench/FrameRate" "$size" "$seconds" -- /usr/libexec/xscreensaver/gleidescope --root
echo
"$build/bench/StartupFigures" "$runs" "$size"
