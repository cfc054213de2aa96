#!/usr/bin/env bash
# The application shell's figures, measured from outside the real program in
# a private Xvfb: time from process start to the first frame on screen
# (median of several starts), then frames per second and processor use over
# a long run. bench/shell-figures.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-20}
size=${3:-1920x1080}
width=${size%x*}
height=${size#*x}

mkdir -p "$build"
# The frame probe is one of the tests' programs: a build folder that the run
# command made has them off.
"$root/tools/build.sh" "$build" -DBUILD_TESTING=ON > "$build/figures-build.log" 2>&1 || {
  cat "$build/figures-build.log"
  exit 1
}
probe="$build/tests/app/zintara_frame_probe"

echo "First frame after start, $size, 7 starts:"
starts=()
for _ in $(seq 7); do
  starts+=("$("$probe" "$width" "$height" 1 | sed -n 's/^first frame after start: \([0-9]*\) ms$/\1/p')")
done
printf '  %s ms\n' "${starts[*]}"
sorted=($(printf '%s\n' "${starts[@]}" | sort -n))
echo "  median ${sorted[3]} ms"

echo "A run of $seconds s:"
"$probe" "$width" "$height" "$seconds" | sed 's/^/  /'
