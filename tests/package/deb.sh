#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes from a build:
#   deb.sh build BUILD_DIR OUT_DIR        makes OUT_DIR/zintara_*.deb
#   deb.sh contents OUT_DIR EXPECTED VERSION
#                                         its files and their modes, and its control fields: the
#                                         version, this machine's architecture, and dependencies
#                                         that cover every library the program loads; the screen-saver
#                                         entry runs the hack in /usr
#   deb.sh lintian OUT_DIR [hardened]     lintian reports no error and no warning; for a hardened
#                                         build, none of its hardening notes either
#   deb.sh hardening OUT_DIR              hardening-check passes on the packaged program (all but
#                                         control-flow protection, see tests/install)
#   deb.sh install OUT_DIR                dpkg installs it into the scratch root OUT_DIR/root, removes
#                                         it leaving nothing behind, and installs it again; its
#                                         dependencies are this machine's, which that root's
#                                         database does not know
set -euo pipefail
# Sorted and compared in the C locale, as the expected lists are.
export LC_ALL=C
mode=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
deb() {
  local found
  found=$(ls "$1"/packages/zintara_*.deb 2> /dev/null | head -n 1)
  [ -n "$found" ] || fail "no package in $1/packages"
  echo "$found"
}

case "$mode" in
  build)
    build=$2 out=$3
    rm -rf "$out"
    mkdir -p "$out"
    (cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") > "$out/cpack.log" 2>&1 || {
      cat "$out/cpack.log"
      fail "cpack -G DEB failed"
    }
    deb "$out" > /dev/null
    ;;

  contents)
    out=$2 expected=$3 version=$4
    package=$(deb "$out")
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    dpkg-deb -c "$package" | awk '$1 !~ /^d/ { path = $6; for (i = 7; i <= NF; i++) path = path " " $i; print path }' \
      | sort > "$work/files"
    diff -u "$expected" "$work/files" || fail "the package's files differ from $expected (- expected, + packaged)"
    dpkg-deb -c "$package" | awk '{ print $1, $2, $6 }' | while read -r perms owner path; do
      [ "$owner" = root/root ] || fail "$path belongs to $owner"
      case "$perms" in
        d*) [ "$perms" = drwxr-xr-x ] || fail "$path: $perms" ;;
        l*) ;;
        *) case "$path" in ./usr/bin/*) want=-rwxr-xr-x ;; *) want=-rw-r--r-- ;; esac
          [ "$perms" = "$want" ] || fail "$path: $perms, not $want" ;;
      esac
    done

    field() { dpkg-deb -f "$package" "$1"; }
    [ "$(field Package)" = zintara ] || fail "Package: $(field Package)"
    [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
    [ -n "$(field Maintainer)" ] || fail "no Maintainer"
    [ "$(field Description | wc -l)" -gt 2 ] || fail "no extended description"

    dpkg-deb -x "$package" "$work/root"
    # The screen-saver hosts of the MATE line run only hacks from the folders they know.
    entry=$work/root/usr/share/applications/screensavers/zintara.desktop
    grep -qxF "Exec=/usr/libexec/xscreensaver/zintara --root" "$entry" || fail "$entry does not run the hack in /usr/libexec"
    # Each library the packaged program loads must come from a package it depends on.
    depends=$(field Depends)
    echo "Depends: $depends"
    tr ',|' '\n\n' <<< "$depends" | awk '{ print $1 }' | grep . > "$work/depended"
    ldd "$work/root/usr/bin/zintara" | awk '$3 ~ /^\// { print $1, $3 }' > "$work/libraries"
    [ -s "$work/libraries" ] || fail "ldd found no libraries"
    while read -r soname path; do
      # Indirect needs (libxcb, libGLdispatch) come through the direct ones' dependencies.
      readelf -d "$work/root/usr/bin/zintara" | grep NEEDED | grep -qF "[$soname]" || continue
      owner=""
      resolved=$(readlink -f "$path")
      # With merged /usr, dpkg may know the file under /lib or under /usr/lib.
      for candidate in "$path" "$resolved" "${resolved#/usr}"; do
        [ -n "$owner" ] || owner=$( (dpkg -S "$candidate" 2> /dev/null || true) | head -n 1 | cut -d: -f1)
      done
      [ -n "$owner" ] || fail "no package owns $path ($soname)"
      grep -qxF "$owner" "$work/depended" || fail "the program needs $soname of $owner, which Depends does not name"
    done < "$work/libraries"
    for testOnly in libxtst6 libxdamage1 libgtest-dev libbenchmark1 xvfb; do
      ! grep -qxF "$testOnly" "$work/depended" || fail "Depends names $testOnly, which only the tests use"
    done
    ;;

  lintian)
    out=$2
    package=$(deb "$out")
    # lintian leaves files in its temporary folder (mldbm-elf-*): a private one goes whole.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    report=$(TMPDIR=$scratch lintian --allow-root --display-info --fail-on none "$package" 2>&1)
    echo "$report"
    ! grep -Eq '^[EW]: ' <<< "$report" || fail "lintian reports errors or warnings"
    if [ "${3:-}" = hardened ]; then
      ! grep -Eq ' hardening-no-' <<< "$report" || fail "lintian finds the program not hardened"
    fi
    ;;

  hardening)
    out=$2
    package=$(deb "$out")
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    dpkg-deb -x "$package" "$work"
    hardening-check --nocfprotection "$work/usr/bin/zintara"
    ;;

  install)
    out=$2
    package=$(deb "$out")
    root=$out/root
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
    touch "$root/var/lib/dpkg/status"
    scratch() { dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null "$@"; }
    scratch -i "$package" > "$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; fail "dpkg -i into $root failed"; }
    [ "$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' zintara)" = "ii " ] || fail "not installed in $root"
    [ -x "$root/usr/libexec/xscreensaver/zintara" ] || fail "no hack in $root/usr/libexec/xscreensaver"
    scratch -r zintara > "$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; fail "dpkg -r failed"; }
    left=$(find "$root" -mindepth 1 ! -path "$root/var/lib/dpkg*" ! -type d)
    [ -z "$left" ] || fail "removing the package left: $left"
    scratch -i "$package" > "$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; fail "the second dpkg -i failed"; }
    ;;

  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
