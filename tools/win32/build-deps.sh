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

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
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

# apt-get source needs a deb-src entry; mirror the existing bookworm main entry
# in a file of our own and take it away again however this script ends.
srcList=/etc/apt/sources.list.d/zintara-deb-src.list
removeSrcList() { $sudo rm -f "$srcList"; }
trap removeSrcList EXIT

# Prints "deb-src [options] URI bookworm main" for the first binary entry of
# bookworm main, from one-line lists or deb822 .sources files.
debSrcLine() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" {
           i = 2; opts = ""
           if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
           uri = $i; suite = $(i + 1)
           for (c = i + 2; c <= NF; c++) if ($c == "main" && suite == "bookworm") { print "deb-src " opts uri " bookworm main"; exit }
         }' "$f" | head -n 1
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = ""; uris = ""; suites = ""; comps = ""; signed = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^Types:/) types = substr($i, 7)
             else if ($i ~ /^URIs:/) uris = substr($i, 6)
             else if ($i ~ /^Suites:/) suites = substr($i, 8)
             else if ($i ~ /^Components:/) comps = substr($i, 12)
             else if ($i ~ /^Signed-By:/) signed = substr($i, 11)
           }
           if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ / bookworm / && (" " comps " ") ~ / main /) {
             split(uris, u, " "); gsub(/^ +| +$/, "", signed)
             opts = signed != "" ? "[signed-by=" signed "] " : ""
             print "deb-src " opts u[1] " bookworm main"; exit
           }
         }' "$f" | head -n 1
  done
}

line=$(debSrcLine | head -n 1)
if [ -z "$line" ]; then
  echo "build-deps: no bookworm main entry found in /etc/apt/sources.list{,.d}" >&2
  exit 1
fi
echo "$line" | $sudo tee "$srcList" > /dev/null
step apt-update $sudo apt-get -o DPkg::Lock::Timeout=300 update

cd "$work"
rm -rf libjpeg-turbo-* libpng1.6-*
step apt-source apt-get source libjpeg-turbo libpng1.6
removeSrcList
jpegSrc=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
pngSrc=$(find "$work" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)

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
