#!/usr/bin/env bash
# Builds the image decoding fuzzer (the CMake target zintara_image_fuzzer:
# clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer, over a
# libjpeg compiled from Debian's source with the same instrumentation by
# tests/fuzz/build-libjpeg.sh, cached by its version) and
# runs it for SECONDS; fails on any crash, leak, sanitizer report or timeout.
#   [ZINTARA_FUZZ_WORKERS=N] tests/fuzz/run.sh SECONDS [BUILD_DIR]
# The test command runs it for 30 s in one process; a long run, an hour in
# four processes:
#   ZINTARA_FUZZ_WORKERS=4 bash tests/fuzz/run.sh 3600
# New inputs collect in BUILD_DIR/corpus (build-fuzz/corpus) and are kept
# from run to run.
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build-fuzz}
workers=${ZINTARA_FUZZ_WORKERS:-1}
jobs=$(nproc 2> /dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6

mkdir -p "$build"
# Where the instrumented libjpeg and its source go when the user's cache cannot be written.
export ZINTARA_CACHE_FALLBACK=${ZINTARA_CACHE_FALLBACK:-$build/cache}
libjpeg=$(bash "$root/tests/fuzz/build-libjpeg.sh" clang)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINTARA_FUZZ=ON -DZINTARA_WERROR=ON \
  -DZINTARA_FUZZ_LIBJPEG="$libjpeg" -DZINTARA_BENCHMARKS=OFF > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
cmake --build "$build" -j "$jobs" --target zintara_image_fuzzer > "$build/build.log" 2>&1 || {
  tail -60 "$build/build.log"
  exit 1
}
fuzzer=$build/tests/fuzz/zintara_image_fuzzer

# New inputs go to the build's corpus; the committed seeds are read only.
mkdir -p "$build/corpus"
parallel=()
[ "$workers" -le 1 ] || parallel=(-fork="$workers")
log="$build/fuzz.log"
if ! "$fuzzer" "$build/corpus" "$root/tests/fuzz/corpus" "${parallel[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$build/" -print_final_stats=1 > "$log" 2>&1; then
  grep -a -v -e '^Premature end of JPEG' -e '^Corrupt JPEG data' -e '^Not a JPEG' "$log" | tail -60
  echo "fuzzer failed; the crashing input is in $build/ (crash-*, leak-*, timeout-*)" >&2
  exit 1
fi
grep -a -E '^(stat::|Done|#[0-9]+ *DONE)' "$log" || tail -3 "$log"
