#!/usr/bin/env bash
# `cmake -DBUILD_TESTING=OFF` configures and builds the program on a machine
# that has only the program's dependencies: GoogleTest and Google Benchmark
# count as missing (CMAKE_DISABLE_FIND_PACKAGE), and the X extensions only the
# tests use point at files that do not exist, so linking either of them would
# fail. Then only the program and its libraries are built, and it needs
# neither at run time.
#   tests-off-build.sh SOURCE_DIR WORK_DIR [cmake options...]
set -euo pipefail
source=$1
dir=$2
shift 2
rm -rf "$dir"
mkdir -p "$dir"
missing=/nonexistent/zintara-test-only
cmake -S "$source" -B "$dir" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DX11_Xtst_LIB=$missing/libXtst.so -DX11_Xtst_INCLUDE_PATH=$missing \
  -DX11_Xdamage_LIB=$missing/libXdamage.so -DX11_Xdamage_INCLUDE_PATH=$missing \
  "$@" > "$dir/configure.log" 2>&1 || {
  cat "$dir/configure.log"
  echo "FAIL: configure with the tests off needs more than the program's dependencies"
  exit 1
}
cmake --build "$dir" -j 2 > "$dir/build.log" 2>&1 || {
  tail -n 40 "$dir/build.log"
  echo "FAIL: the build with the tests off failed"
  exit 1
}
failures=0
[ -x "$dir/zintara" ] || { echo "FAIL: no program in $dir"; failures=1; }
for folder in tests bench; do
  if [ -e "$dir/$folder" ]; then
    echo "FAIL: the build with the tests off still configures $folder/"
    failures=1
  fi
done
if [ -n "$(cd "$dir" && ctest -N | grep -E '^ +Test +#')" ]; then
  echo "FAIL: the build with the tests off registers tests"
  failures=1
fi
if readelf -d "$dir/zintara" | grep -E 'NEEDED.*(Xtst|Xdamage|gtest|benchmark)'; then
  echo "FAIL: the program needs a library that only the tests use"
  failures=1
fi
exit $failures
