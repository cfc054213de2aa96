#!/usr/bin/env bash
# Builds the fuzzer's libjpeg (interface 62, static) from Debian's source
# with the fuzzer's instrumentation, once for each source version, compiler
# and set of flags, and prints the folder that holds it (lib/libjpeg.a and
# include/). Kept under ${XDG_CACHE_HOME:-~/.cache}/zintara/fuzz-libjpeg, so
# a second run reuses it without network or build; a cache that cannot be
# written is read for it, and the build then goes to ZINTARA_CACHE_FALLBACK
# (tests/fuzz/run.sh names build-fuzz/cache; tools/cache.sh).
#   tests/fuzz/build-libjpeg.sh CC
# No SIMD: its assembly would hide the IDCT, colour conversion and
# upsampling from the instrumentation.
set -euo pipefail
cc=${1:?usage: build-libjpeg.sh CC}
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/cache.sh"
# The flags of the fuzzer itself (tests/fuzz/CMakeLists.txt), and libFuzzer's
# coverage without its main.
flags="-g -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"

resolved=$(bash "$root/tools/debian-source.sh" resolve libjpeg-turbo)
version=${resolved%% *} src=${resolved#* }
key=$( (cat "$0"; "$cc" --version | sed -n 1p; cmake --version | sed -n 1p) | sha256sum | cut -c1-12)
name=${version#*:}-$key
for out in "$(zintara_cache_home)/fuzz-libjpeg/$name" ${ZINTARA_CACHE_FALLBACK:+"$ZINTARA_CACHE_FALLBACK/fuzz-libjpeg/$name"}; do
  if [ -f "$out/lib/libjpeg.a" ]; then
    echo "$out"
    exit 0
  fi
done

cache=$(zintara_cache_writable build-libjpeg fuzz-libjpeg) || exit 1
out=$cache/fuzz-libjpeg/$name
work=$(mktemp -d "$cache/fuzz-libjpeg/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2> /dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6
{
  cmake -S "$src" -B "$work/build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=$flags" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF &&
    cmake --build "$work/build" -j "$jobs" --target jpeg-static
} > "$work/build.log" 2>&1 || {
  tail -60 "$work/build.log" >&2
  echo "build-libjpeg: the instrumented libjpeg did not build" >&2
  exit 1
}
mkdir -p "$work/out/lib" "$work/out/include"
cp "$work/build/libjpeg.a" "$work/out/lib/"
cp "$work/build/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$work/out/include/"
# Another run may have finished the same one meanwhile; either copy will do.
mv -T "$work/out" "$out" 2> /dev/null || [ -f "$out/lib/libjpeg.a" ]
echo "$out"
