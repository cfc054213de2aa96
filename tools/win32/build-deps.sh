#!/usr/bin/env bash
# Cross-builds static libjpeg (interface 62) and libpng for 32-bit Windows from
# Debian's source packages: tools/win32/build-deps.sh [PREFIX]
# PREFIX defaults to build-win32/deps; a prefix that already holds both
# libraries is reused as it is. zlib comes from libz-mingw-w64-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:-$root/build-win32/deps}
toolchain=$root/cmake/mingw-i686.cmake

if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
  echo "build-deps: reusing $prefix"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
work=$prefix/src
mkdir -p "$work"

# Runs a step with its output in a log, which is shown only when it fails.
step() {
  local log=$work/$1.log
  shift
  "$@" > "$log" 2>&1 || {
    cat "$log" >&2
    echo "build-deps: failed: $*" >&2
    return 1
  }
}

bash "$root/tools/debian-source.sh" "$work" libjpeg-turbo libpng1.6
jpegSrc=$work/libjpeg-turbo
pngSrc=$work/libpng1.6

# libjpeg-turbo: interface 62 is its default (no WITH_JPEG7/8); SIMD needs nasm.
simd=1
command -v nasm > /dev/null || simd=0
step jpeg-configure cmake -S "$jpegSrc" -B "$work/build-jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=$simd
step jpeg-build cmake --build "$work/build-jpeg" -j "$jobs"
step jpeg-install cmake --install "$work/build-jpeg"

step png-configure cmake -S "$pngSrc" -B "$work/build-png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
step png-build cmake --build "$work/build-png" -j "$jobs"
step png-install cmake --install "$work/build-png"

echo "build-deps: installed into $prefix (JPEG SIMD: $simd)"
