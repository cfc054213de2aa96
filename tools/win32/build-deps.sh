#!/usr/bin/env bash
# Cross-builds static libjpeg (interface 62) and libpng for 32-bit Windows from
# Debian's source packages (the newest the release offers, security updates
# included): tools/win32/build-deps.sh [PREFIX]
# The libraries are built once for each pair of source versions, compiler
# and build steps, under ${XDG_CACHE_HOME:-~/.cache}/zintara/win32-deps, and
# PREFIX (build-win32/deps by default) becomes a link to them, so a second
# run needs neither network nor build. zlib comes from libz-mingw-w64-dev.
# A cache that cannot be written is read for a finished build; what has to
# be fetched or built then goes to build-win32/cache (tools/cache.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:-$root/build-win32/deps}
toolchain=$root/cmake/mingw-i686.cmake
. "$root/tools/cache.sh"
. "$root/tools/prebuilt.sh"
export ZINTARA_CACHE_FALLBACK=${ZINTARA_CACHE_FALLBACK:-$(dirname "$prefix")/cache}

jpeg=$(bash "$root/tools/debian-source.sh" resolve libjpeg-turbo)
png=$(bash "$root/tools/debian-source.sh" resolve libpng1.6)
jpegVersion=${jpeg%% *} jpegSrc=${jpeg#* }
pngVersion=${png%% *} pngSrc=${png#* }
# libjpeg-turbo: interface 62 is its default (no WITH_JPEG7/8); SIMD needs nasm.
simd=1
command -v nasm > /dev/null || simd=0
key=$( (cat "$0" "$toolchain"; i686-w64-mingw32-gcc-win32 --version 2>&1 | sed -n 1p; cmake --version | sed -n 1p
  echo "$simd") | sha256sum | cut -c1-12)
name=jpeg-${jpegVersion#*:}_png-${pngVersion#*:}-$key

# A finished build never changes: it is used as it is, even from a cache
# that cannot be written.
prebuilt_begin build-deps win32-deps "$name" "$prefix" "libjpeg $jpegVersion and libpng $pngVersion (JPEG SIMD: $simd)"
out=$prebuilt_out work=$prebuilt_work
jobs=$(nproc 2>/dev/null || echo 2)

# Each step's output goes to a log, shown only when it fails.
step() {
  local name=$1
  shift
  logged "$work/$name.log" "$@"
}

step jpeg-configure cmake -S "$jpegSrc" -B "$work/build-jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=$simd
step jpeg-build cmake --build "$work/build-jpeg" -j "$jobs"
step jpeg-install cmake --install "$work/build-jpeg"

step png-configure cmake -S "$pngSrc" -B "$work/build-png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
step png-build cmake --build "$work/build-png" -j "$jobs"
step png-install cmake --install "$work/build-png"

[ -f "$out/lib/libjpeg.a" ] && [ -f "$out/lib/libpng16.a" ] && [ -f "$out/include/jpeglib.h" ] ||
  { echo "build-deps: the install in $out lacks libjpeg.a, libpng16.a or jpeglib.h" >&2; exit 1; }
printf 'libjpeg-turbo %s\nlibpng1.6 %s\n' "$jpegVersion" "$pngVersion" > "$out/.complete"
rm -rf "$work"
prebuilt_finish
