#!/usr/bin/env bash
# The README's Windows command: installs what is missing (the i686 mingw-w64
# cross compiler, nasm, and Wine with 32-bit Mesa, which adds the i386
# architecture), cross-builds static libjpeg and libpng into build-win32/deps,
# builds build-win32/zintara.scr with the tests off, packs the zip
# build-win32/packages/zintara-VERSION-win32.zip, checks the imports of the
# program in it, and runs the sprite GL
# tests cross-built for Windows and the program's end-to-end test under Wine
# in a private Xvfb. It is kept apart from tools/test.sh for the architecture
# and the cross compiler it adds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-win32
jobs=$(nproc 2>/dev/null || echo 2)
. "$root/tools/package-status.sh"

echo "== packages (tools/win32/packages.txt)"
# The 32-bit Wine packages need the i386 architecture before apt can see them.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --add-architecture i386
  elif command -v sudo > /dev/null; then
    sudo dpkg --add-architecture i386
  else
    echo "FAIL: dpkg lacks the i386 architecture; not root and no sudo to add it" >&2
    exit 1
  fi
fi
# A failed install is told below, package by package.
bash "$root/tools/install-deps.sh" "$root/tools/win32/packages.txt" || true
mapfile -t wanted < <(package_list "$root/tools/win32/packages.txt")
for pkg in "${wanted[@]}"; do
  if ! package_installed "$pkg"; then
    case "$pkg" in
      wine* | *:i386) echo "FAIL: Wine could not be installed ($pkg is missing), so the Windows program cannot be tested" >&2 ;;
      *) echo "FAIL: $pkg could not be installed" >&2 ;;
    esac
    exit 1
  fi
done
# wine without its 32-bit loader starts nothing and still exits 0.
[ -x /usr/lib/wine/wine ] || { echo "FAIL: the 32-bit Wine loader /usr/lib/wine/wine is missing" >&2; exit 1; }

echo "== static libjpeg and libpng for i686 Windows (build-win32/deps)"
bash "$root/tools/win32/build-deps.sh" "$out/deps"

# Configured as a user on Windows would, with the tests off: nothing but the
# program's dependencies may be asked for.
echo "== build-win32/zintara.scr (tests off)"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DZINTARA_WIN32_DEPS="$out/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$out/configure.log" 2>&1 || {
  cat "$out/configure.log"
  exit 1
}
cmake --build "$out" -j "$jobs"
[ -f "$out/zintara.scr" ] || { echo "FAIL: $out/zintara.scr was not built" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")

echo "== the Windows zip (build-win32/packages)"
(cd "$out" && cpack -G ZIP > "$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
zip=$out/packages/zintara-$version-win32.zip
python3 "$root/tests/win32/check_zip.py" "$zip" "zintara-$version-win32" zintara.scr README.txt LICENSE.txt CREDITS.txt
rm -rf "$out/unzipped"
python3 -m zipfile -e "$zip" "$out/unzipped"
scr=$out/unzipped/zintara-$version-win32/zintara.scr

# The sprite layer's GL tests and the end-to-end test's probe, cross-built
# from the same sources; GoogleTest needs the posix thread model.
echo "== build-win32/tests: GL tests and the probe for Windows"
cmake -S "$root/tests/win32/gl" -B "$out/tests" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_C_COMPILER="$(command -v i686-w64-mingw32-gcc-posix)" \
  -DCMAKE_CXX_COMPILER="$(command -v i686-w64-mingw32-g++-posix)" \
  -DZINTARA_WIN32_DEPS="$out/deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZINTARA_WIN32_PROGRAM="$scr" -DZINTARA_WIN32_VERSION="$version" -DZINTARA_WINE_PREFIX="$out/wine-prefix" \
  > "$out/tests-configure.log" 2>&1 || {
  cat "$out/tests-configure.log"
  exit 1
}
cmake --build "$out/tests" -j "$jobs"

# win32.imports: the program links only the system's own DLLs;
# win32.sprites_gl: the sprite GL tests under Wine; win32.e2e: the program
# end to end under Wine in Xvfb. The first and the last test the program as
# the zip gives it.
echo "== Windows tests (ctest -L windows in build-win32/tests)"
ctest --test-dir "$out/tests" -L windows --output-on-failure
echo "all Windows tests passed"
