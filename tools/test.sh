#!/usr/bin/env bash
# The README's test command: installs what is missing, builds out of tree in
# build/ and runs every test, then builds the whole suite again in
# build-sanitize/ under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it once more. Any failure or sanitizer report fails the run.
#   tools/test.sh                 both runs
#   tools/test.sh --plain         only the plain run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

sanitize=1
for arg in "$@"; do
  case "$arg" in
    --plain) sanitize=0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

bash tools/install-deps.sh tools/packages.txt tools/test-packages.txt

echo "== plain build and tests (build/)"
bash tools/build.sh build -DBUILD_TESTING=ON -DZINTARA_BENCHMARKS=ON -DZINTARA_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "$sanitize" = 1 ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests (build-sanitize/)"
  bash tools/build.sh build-sanitize -DZINTARA_SANITIZE=ON -DBUILD_TESTING=ON -DZINTARA_BENCHMARKS=OFF -DZINTARA_WERROR=ON
  # intercept_tls_get_addr=0: LeakSanitizer's own thread crashes ("Tracer
  # caught signal 11") reading a garbage dynamic-TLS range at the end of a
  # run on Wayland (EGL's drivers, loaded by dlopen), and the report is lost.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizer/ubsan.supp"
  (cd build-sanitize && ctest --output-on-failure -j "$jobs" --timeout 900)
fi

if [ -x tests/fuzz/run.sh ] || [ -f tests/fuzz/run.sh ]; then
  echo "== brief fuzzing of the JPEG decoding run"
  bash tests/fuzz/run.sh 30
fi
echo "all tests passed"
