#!/usr/bin/env bash
# Runs a cross-built GoogleTest program of GL tests under Wine in a private
# Xvfb: tests/win32/gl-tests.sh TEST_EXE WINE_PREFIX WORK_DIR [FILTER [REFERENCE_DIR]]
# It passes only when GoogleTest itself reports tests run and none failed:
# wine's exit code alone proves nothing. With REFERENCE_DIR, a reference-frame
# test that failed on pixels only (it wrote NAME.actual.png) is judged again
# by compare_frames.py against REFERENCE_DIR/NAME.png, with Wine's tolerance.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
export WINEPREFIX=$2
work=$3
filter=${4:-*}
references=${5:-}
rm -rf "$work"
mkdir -p "$work"
. "$here/wine-session.sh"
fail() {
  echo "FAIL: $*"
  exit 1
}
trap stopWineSession EXIT

startWineSession 1024 768
rc=0
(cd "$work" && wine "$exe" --gtest_filter="$filter" > "$work/output.txt" 2>&1) || rc=$?
tr -d '\r' < "$work/output.txt" > "$work/gtest.txt"
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$work/gtest.txt")
if [ -z "$ran" ] || [ "$ran" = 0 ]; then
  cat "$work/gtest.txt"
  fail "$(basename "$exe") under Wine ran no test (exit code $rc)"
fi
grep '^\[       OK \]' "$work/gtest.txt" | sed 's/^\[       OK \]/ok -/'
failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\).*(.*/\1/p' "$work/gtest.txt" | sort -u)
for test in $failed; do
  frame=$work/${test##*/}.actual.png
  if [ -z "$references" ] || [ ! -f "$frame" ]; then
    cat "$work/gtest.txt"
    fail "$test under Wine"
  fi
  verdict=$(python3 "$here/compare_frames.py" "$frame" "$references/${test##*/}.png") || fail "$test: $verdict"
  echo "ok - $test within Wine's tolerance: $verdict"
done
if [ -z "$failed" ] && [ "$rc" != 0 ]; then fail "$(basename "$exe") under Wine: exit code $rc"; fi
echo "$(basename "$exe") under Wine: $ran passed, 0 failed"
