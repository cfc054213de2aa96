#!/usr/bin/env bash
# Builds the image decoding fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for SECONDS; fails on any crash,
# leak, sanitizer report or timeout.
#   tests/fuzz/run.sh SECONDS [BUILD_DIR]
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build-fuzz}
mkdir -p "$build/corpus"

sources=("$root/tests/fuzz/ImageDecodingFuzzer.cpp" "$root"/images/*.cpp
         "$root/platform/x11/ResourceTable.cpp" "$root/platform/ModuleInstance.cpp"
         "$root/tests/images/GuardedBuffer.cpp")
flags=(-std=c++17 -g -O1 -Wall -Wextra -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all "-I$root")
clang++ "${flags[@]}" -o "$build/ImageDecodingFuzzer" "${sources[@]}" -ljpeg -lGL

# New inputs go to the build's corpus; the committed seeds are read only.
log="$build/fuzz.log"
if ! "$build/ImageDecodingFuzzer" "$build/corpus" "$root/tests/fuzz/corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$build/" -print_final_stats=1 > "$log" 2>&1; then
  grep -v -e '^Premature end of JPEG' -e '^Corrupt JPEG data' -e '^Not a JPEG' "$log" | tail -60
  echo "fuzzer failed; the crashing input is in $build/ (crash-*, leak-*, timeout-*)" >&2
  exit 1
fi
grep -E '^(stat::|Done|#[0-9]+ *DONE)' "$log" || tail -3 "$log"
