#!/usr/bin/env bash
# The README's browser command: installs what is missing (emscripten and
# Chromium), builds zlib, libjpeg and libpng for WebAssembly from Debian's
# sources into build-web/deps, builds build-web/ with emscripten, and runs
# the browser tests in headless Chromium (ctest -L web in build-web). Kept
# apart from tools/test.sh for the compiler and the browser it adds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-web
jobs=$(nproc 2>/dev/null || echo 2)
. "$root/tools/package-status.sh"
. "$root/tools/prebuilt.sh"

echo "== packages (tools/web/packages.txt)"
# A failed install is told below, package by package.
bash "$root/tools/install-deps.sh" "$root/tools/web/packages.txt" || true
mapfile -t wanted < <(package_list "$root/tools/web/packages.txt")
for pkg in "${wanted[@]}"; do
  package_installed "$pkg" || { echo "FAIL: $pkg could not be installed" >&2; exit 1; }
done
. "$root/tools/web/emscripten-env.sh"

echo "== zlib, libjpeg and libpng for WebAssembly (build-web/deps)"
bash "$root/tools/web/build-deps.sh" "$out/deps"

echo "== build-web/"
logged "$out/configure.log" emcmake cmake -S "$root" -B "$out" -DZINTARA_WEB_DEPS="$out/deps" \
  -DCMAKE_BUILD_TYPE=Release "$zintara_web_emulator"
cmake --build "$out" -j "$jobs"

echo "== browser tests (ctest -L web in build-web)"
ctest --test-dir "$out" -L web --output-on-failure
echo "all browser tests passed"
