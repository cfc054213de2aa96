#!/usr/bin/env bash
# The source package that `cpack --config CPackSourceConfig.cmake` makes
# from a build: a tarball under 10 MB of one top folder holding the files
# git tracks and nothing else (no build folder, no version control), from
# which the program configures.
#   source.sh BUILD_DIR OUT_DIR
set -euo pipefail
# Sorted and compared in the C locale, as the expected lists are.
export LC_ALL=C
build=$1
out=$2
limit=$((10 * 1024 * 1024))
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
rm -rf "$out"
mkdir -p "$out"
(cd "$out" && cpack --config "$build/CPackSourceConfig.cmake") > "$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  fail "cpack --config CPackSourceConfig.cmake failed"
}
tarball=$(ls "$out"/packages/zintara-*.tar.gz 2> /dev/null | head -n 1)
[ -n "$tarball" ] || fail "no source package in $out/packages"
size=$(stat -c %s "$tarball")
echo "$(basename "$tarball"): $size bytes"
[ "$size" -lt "$limit" ] || fail "the source package is $size bytes, over $limit"

tar -tzf "$tarball" > "$out/entries"
top=$(basename "$tarball" .tar.gz)
if grep -v "^$top/" "$out/entries"; then fail "entries outside the top folder $top/"; fi
sed "s|^$top/||" "$out/entries" | grep -v '/$' | grep . | sort > "$out/files"
if grep -E '^(build[^/]*|\.git)(/|$)|/\.git(/|$)|CMakeCache\.txt$' "$out/files"; then
  fail "the source package holds a build tree or version control (above)"
fi
if [ -e "$source/.git" ] && command -v git > /dev/null; then
  # What git tracks and the working tree still has.
  (cd "$source" && git ls-files --cached | sort > "$out/tracked" && git ls-files --deleted | sort > "$out/deleted")
  comm -23 "$out/tracked" "$out/deleted" > "$out/expected"
  diff -u "$out/expected" "$out/files" || fail "the source package's files differ from git's (- tracked, + packed)"
fi
echo "$(wc -l < "$out/files") files"

# What it holds is enough to configure the program.
mkdir "$out/unpacked"
tar -xzf "$tarball" -C "$out/unpacked"
cmake -S "$out/unpacked/$top" -B "$out/configured" -DBUILD_TESTING=OFF > "$out/configure.log" 2>&1 || {
  cat "$out/configure.log"
  fail "the unpacked source does not configure"
}
