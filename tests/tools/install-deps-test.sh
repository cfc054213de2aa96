#!/usr/bin/env bash
# tools/install-deps.sh against a table of what dpkg reports, through stand-ins
# for dpkg, dpkg-query, apt-get and sudo on PATH: which packages it asks
# apt-get for, and that it runs no apt-get at all when nothing is missing.
#   install-deps-test.sh SOURCE_DIR            the table
#   install-deps-test.sh SOURCE_DIR --machine  the real dpkg of this machine, after the test command's install
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
failures=0

# apt-get and sudo record their calls; with the real dpkg nothing else is faked.
cat > "$work/bin/apt-get" << 'FAKE'
#!/bin/sh
echo "apt-get $*" >> "$ZINTARA_FAKE_LOG"
FAKE
cat > "$work/bin/sudo" << 'FAKE'
#!/bin/sh
echo "sudo $*" >> "$ZINTARA_FAKE_LOG"
exec "$@"
FAKE
chmod +x "$work/bin/apt-get" "$work/bin/sudo"
export ZINTARA_FAKE_LOG=$work/calls

if [ "${2:-}" = "--machine" ]; then
  : > "$work/calls"
  for list in "tools/packages.txt" "tools/packages.txt tools/test-packages.txt"; do
    # shellcheck disable=SC2086
    (cd "$root" && PATH="$work/bin:$PATH" bash tools/install-deps.sh $list) > "$work/out" 2>&1
    if [ -s "$work/calls" ] || [ -s "$work/out" ]; then
      echo "FAIL: install-deps.sh $list on a machine that has every package:"
      cat "$work/out" "$work/calls"
      failures=1
    fi
  done
  exit $failures
fi

# dpkg-query answers from a table: one "PACKAGE ARCH STATUS" line for each
# architecture that dpkg knows the package for.
cat > "$work/bin/dpkg" << 'FAKE'
#!/bin/sh
[ "$1" = "--print-architecture" ] && { echo amd64; exit 0; }
exit 1
FAKE
cat > "$work/bin/dpkg-query" << 'FAKE'
#!/bin/sh
pkg=$(eval echo "\${$#}")
name=${pkg%%:*}
arch=
case "$pkg" in *:*) arch=${pkg#*:} ;; esac
found=1
while read -r p a s; do
  [ "$p" = "$name" ] || continue
  [ -z "$arch" ] || [ "$arch" = "$a" ] || continue
  echo "$a $s 1.0"
  found=0
done < "$ZINTARA_FAKE_DPKG"
[ $found = 0 ] || echo "dpkg-query: no packages found matching $pkg" >&2
exit $found
FAKE
chmod +x "$work/bin/dpkg" "$work/bin/dpkg-query"
export ZINTARA_FAKE_DPKG=$work/dpkg-table

# case | packages wanted | what dpkg knows (PACKAGE ARCH STATUS;...) | packages apt-get must be asked for
cases=(
  "single architecture|cmake libx11-dev|cmake amd64 installed;libx11-dev amd64 installed|"
  "installed for amd64 and i386|libgl1 cmake|libgl1 amd64 installed;libgl1 i386 installed;cmake amd64 installed|"
  "architecture all|fonts-dejavu-core|fonts-dejavu-core all installed|"
  "qualified foreign architecture|wine32:i386 libgl1:i386|wine32 i386 installed;libgl1 amd64 installed;libgl1 i386 installed|"
  "only the foreign architecture installed|libgl1|libgl1 i386 installed;libgl1 amd64 not-installed|libgl1"
  "unknown to dpkg|cmake pngcheck|cmake amd64 installed|pngcheck"
  "removed with its configuration kept|cmake lintian|cmake amd64 installed;lintian all config-files|lintian"
  "qualified and missing|libgl1:i386|libgl1 amd64 installed|libgl1:i386"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name wanted known expected <<< "$entry"
  printf '%s\n' $wanted > "$work/list"
  tr ';' '\n' <<< "$known" > "$work/dpkg-table"
  : > "$work/calls"
  (cd "$root" && PATH="$work/bin:$PATH" bash tools/install-deps.sh "$work/list") > "$work/out" 2>&1 || {
    echo "FAIL: $name: install-deps.sh failed:"
    cat "$work/out"
    failures=1
    continue
  }
  installs=$(grep -o 'apt-get .* install .*' "$work/calls" | sed 's/.*--no-install-recommends *//' || true)
  if [ -z "$expected" ]; then
    if [ -s "$work/calls" ]; then
      echo "FAIL: $name: nothing is missing, yet it called:"
      cat "$work/calls"
      failures=1
    fi
  elif [ "$installs" != "$expected" ]; then
    echo "FAIL: $name: asked apt-get to install '$installs', expected '$expected'"
    cat "$work/calls"
    failures=1
  elif ! grep -q 'update' "$work/calls"; then
    echo "FAIL: $name: installed without updating the package lists first"
    failures=1
  fi
done
exit $failures
