#!/usr/bin/env bash
# Builds static zlib, libjpeg (interface 62) and libpng for WebAssembly with
# emscripten from Debian's source packages (the newest the release offers):
# tools/web/build-deps.sh [PREFIX]
# As for the Windows libraries, each set of source versions, compiler and
# build steps is built once under ${XDG_CACHE_HOME:-~/.cache}/zintara/web-deps
# and PREFIX (build-web/deps by default) becomes a link to it. A cache that
# cannot be written is read for a finished build; what has to be fetched or
# built then goes to build-web/cache (tools/cache.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:-$root/build-web/deps}
. "$root/tools/cache.sh"
. "$root/tools/prebuilt.sh"
. "$root/tools/web/emscripten-env.sh"
export ZINTARA_CACHE_FALLBACK=${ZINTARA_CACHE_FALLBACK:-$(dirname "$prefix")/cache}

zlib=$(bash "$root/tools/debian-source.sh" resolve zlib)
jpeg=$(bash "$root/tools/debian-source.sh" resolve libjpeg-turbo)
png=$(bash "$root/tools/debian-source.sh" resolve libpng1.6)
zlibVersion=${zlib%% *} zlibSrc=${zlib#* }
jpegVersion=${jpeg%% *} jpegSrc=${jpeg#* }
pngVersion=${png%% *} pngSrc=${png#* }
key=$( (cat "$0" "$root/tools/web/emscripten-env.sh"; emcc --version 2>&1 | sed -n 1p; cmake --version | sed -n 1p) |
  sha256sum | cut -c1-12)
name=zlib-${zlibVersion#*:}_jpeg-${jpegVersion#*:}_png-${pngVersion#*:}-$key

# A finished build never changes: it is used as it is, even from a cache
# that cannot be written.
prebuilt_begin build-deps web-deps "$name" "$prefix" "zlib $zlibVersion, libjpeg $jpegVersion and libpng $pngVersion"
out=$prebuilt_out work=$prebuilt_work
jobs=$(nproc 2>/dev/null || echo 2)

# Each step's output goes to a log, shown only when it fails.
step() {
  local name=$1
  shift
  logged "$work/$name.log" "$@"
}

# zlib's own CMake wants files Debian's tree drops (win32/zlib1.rc); its
# library is fifteen C files with nothing to configure.
zlibObjects() {
  mkdir -p "$work/zlib" "$out/lib" "$out/include"
  local f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$zlibSrc/$f.c" -o "$work/zlib/$f.o"
  done
  emar rcs "$out/lib/libz.a" "$work"/zlib/*.o
  cp "$zlibSrc/zlib.h" "$zlibSrc/zconf.h" "$out/include/"
}
step zlib zlibObjects

# The emulator runs CMake's probes (the type sizes libjpeg needs) under node.
step jpeg-configure emcmake cmake -S "$jpegSrc" -B "$work/build-jpeg" "$zintara_web_emulator" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=0
step jpeg-build cmake --build "$work/build-jpeg" -j "$jobs" --target jpeg-static
step jpeg-install cp "$work/build-jpeg/libjpeg.a" "$work/build-jpeg/jconfig.h" "$jpegSrc/jpeglib.h" \
  "$jpegSrc/jmorecfg.h" "$jpegSrc/jerror.h" "$out/"
mv "$out/libjpeg.a" "$out/lib/"
mv "$out/jconfig.h" "$out/jpeglib.h" "$out/jmorecfg.h" "$out/jerror.h" "$out/include/"

step png-configure emcmake cmake -S "$pngSrc" -B "$work/build-png" "$zintara_web_emulator" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DZLIB_LIBRARY="$out/lib/libz.a" -DZLIB_INCLUDE_DIR="$out/include" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DSKIP_INSTALL_EXECUTABLES=ON
step png-build cmake --build "$work/build-png" -j "$jobs"
step png-install cmake --install "$work/build-png"

[ -f "$out/lib/libjpeg.a" ] && [ -f "$out/lib/libpng16.a" ] && [ -f "$out/lib/libz.a" ] &&
  [ -f "$out/include/jpeglib.h" ] ||
  { echo "build-deps: the install in $out lacks libz.a, libjpeg.a, libpng16.a or jpeglib.h" >&2; exit 1; }
printf 'zlib %s\nlibjpeg-turbo %s\nlibpng1.6 %s\n' "$zlibVersion" "$jpegVersion" "$pngVersion" > "$out/.complete"
rm -rf "$work"
prebuilt_finish
