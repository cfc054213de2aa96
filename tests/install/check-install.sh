#!/usr/bin/env bash
# cmake --install of BUILD_DIR installs exactly the files of EXPECTED (paths
# under the prefix; a link as "PATH -> TARGET"), and nothing else: once into a
# prefix of its own, once staged with DESTDIR under /usr as a packager does.
# The program is executable, the hack link leads to it inside the tree, the
# screen-saver hosts' desktop entry (under /usr only) validates and names
# that hack, the papers name the tree's paths, and the tree's uninstaller
# removes it.
#   check-install.sh BUILD_DIR EXPECTED
set -euo pipefail
# Sorted and compared in the C locale, as the expected lists are.
export LC_ALL=C
build=$1
expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

listing() {
  (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | sort | while read -r path; do
    if [ -L "$path" ]; then echo "$path -> $(readlink "$path")"; else echo "$path"; fi
  done)
}

# check_tree WHAT TREE PREFIX: TREE holds the install made for PREFIX.
check_tree() {
  local what=$1 tree=$2 prefix=$3
  # MATE's hosts run hacks only from their own folders, under /usr.
  local files=$expected
  if [ "$prefix" != /usr ]; then
    files=$work/expected-elsewhere
    grep -v '^share/applications/screensavers/' "$expected" > "$files"
  fi
  if ! diff -u "$files" <(listing "$tree") > "$work/diff"; then
    echo "FAIL: $what: installed files differ from $expected (- expected, + installed):"
    cat "$work/diff"
    failures=1
  fi
  for program in zintara zintara-add-to-xscreensaver; do
    if [ ! -x "$tree/bin/$program" ]; then
      echo "FAIL: $what: bin/$program is not an executable file"
      failures=1
    fi
  done
  # The installed command finds the program installed beside it.
  local home
  home=$(mktemp -d -p "$work")
  if ! HOME=$home "$tree/bin/zintara-add-to-xscreensaver" > "$work/said" 2>&1 ||
    ! grep -qF "\"Zintara\"  $tree/bin/zintara --root" "$home/.xscreensaver"; then
    echo "FAIL: $what: zintara-add-to-xscreensaver added no entry for $tree/bin/zintara: $(cat "$work/said")"
    failures=1
  fi
  if ! cmp -s "$tree/libexec/xscreensaver/zintara" "$tree/bin/zintara"; then
    echo "FAIL: $what: the hack does not lead to the installed program"
    failures=1
  fi
  # The screen-saver hosts run what the entry names: the hack of this tree's prefix.
  local entry=$tree/share/applications/screensavers/zintara.desktop
  if [ "$prefix" = /usr ]; then
    bash "$(dirname "$0")/check-files.sh" desktop "$entry" || failures=1
    for line in "Exec=$prefix/libexec/xscreensaver/zintara --root" "TryExec=$prefix/libexec/xscreensaver/zintara"; do
      grep -qxF "$line" "$entry" || { echo "FAIL: $what: the screen-saver entry has no line $line"; failures=1; }
    done
  fi
  # The papers name this install's own files; under another prefix they also
  # say that the settings read descriptions only from /usr.
  local page=$tree/share/man/man6/zintara.6 settings=$tree/share/xscreensaver/config/zintara.xml
  for named in "$page:$prefix/share/doc/zintara/CREDITS.md" "$page:$prefix/share/xscreensaver/config/zintara.xml" \
    "$page:$prefix/libexec/xscreensaver/zintara" "$settings:$prefix/share/doc/zintara/CREDITS.md"; do
    grep -qF "${named#*:}" "${named%%:*}" || { echo "FAIL: $what: ${named%%:*} does not name ${named#*:}"; failures=1; }
  done
  if [ "$prefix" = /usr ] && grep -q 'only folder the settings read' "$page" ||
    [ "$prefix" != /usr ] && ! grep -q 'linked into /usr/share/xscreensaver/config' "$page"; then
    echo "FAIL: $what: the man page's settings line is not the one for $prefix"
    failures=1
  fi
  if find "$tree" -mindepth 1 ! -type l \( ! -perm -u+w -o -perm /o+w \) | grep -q .; then
    echo "FAIL: $what: files that their owner cannot write or that anyone can:"
    find "$tree" -mindepth 1 ! -type l \( ! -perm -u+w -o -perm /o+w \)
    failures=1
  fi
}

# A umask that leaves group write on: the install must still give 755 and 644.
umask 002
cmake --install "$build" --prefix "$work/prefix" > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }
check_tree "--prefix" "$work/prefix" "$work/prefix"

# The install's uninstaller removes what it installed and the folders that
# leaves empty, and nothing else: not another program's file beside ours,
# nor the prefix's own first folders.
mkdir -p "$work/prefix/share/applications"
echo other > "$work/prefix/share/applications/other.desktop"
if ! sh "$work/prefix/share/zintara/uninstall.sh" > "$work/said" 2>&1; then
  echo "FAIL: uninstall.sh: $(cat "$work/said")"
  failures=1
fi
left=$(cd "$work/prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
if [ "$left" != "./bin ./libexec ./share ./share/applications ./share/applications/other.desktop " ]; then
  echo "FAIL: uninstall.sh left: $left"
  failures=1
fi

DESTDIR=$work/stage cmake --install "$build" --prefix /usr > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }
if [ -n "$(find "$work/stage" -mindepth 1 -maxdepth 1 ! -name usr)" ]; then
  echo "FAIL: DESTDIR: files outside the prefix:"
  find "$work/stage" -mindepth 1 -maxdepth 1 ! -name usr
  failures=1
fi
check_tree "DESTDIR with --prefix /usr" "$work/stage/usr" /usr
exit $failures
