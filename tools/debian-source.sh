#!/usr/bin/env bash
# Unpacks Debian's source packages (bookworm main) into DIR:
#   tools/debian-source.sh DIR PACKAGE...
# Each package's tree is then also DIR/PACKAGE (a link to DIR/PACKAGE-VERSION);
# a package already unpacked there is reused as it is, and anything else at
# DIR/PACKAGE (an empty folder a build made for it) is replaced.
#
# apt-get source needs a deb-src entry. One mirroring the existing bookworm
# main entry is put in a list of our own for the download and taken away
# again however this script ends. That list is the whole machine's, so its
# life runs under an exclusive flock on a lock file: two runs at the same
# moment take turns instead of removing the entry under each other.
set -euo pipefail
dir=${1:?usage: debian-source.sh DIR PACKAGE...}
shift
[ $# -gt 0 ] || { echo "usage: debian-source.sh DIR PACKAGE..." >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

missing=()
for pkg in "$@"; do
  [ -L "$dir/$pkg" ] && [ -d "$dir/$pkg/" ] || missing+=("$pkg")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
srcList=/etc/apt/sources.list.d/zintara-deb-src.list
lockFile=/run/lock/zintara-deb-src.lock
[ -w "$(dirname "$lockFile")" ] || lockFile=${TMPDIR:-/tmp}/zintara-deb-src.lock

# Prints "deb-src [options] URI bookworm main" for the first binary entry of
# bookworm main, from one-line lists or deb822 .sources files.
debSrcLine() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$srcList" ] || continue
    awk '$1 == "deb" {
           i = 2; opts = ""
           if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
           uri = $i; suite = $(i + 1)
           for (c = i + 2; c <= NF; c++) if ($c == "main" && suite == "bookworm") { print "deb-src " opts uri " bookworm main"; exit }
         }' "$f" | head -n 1
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = ""; uris = ""; suites = ""; comps = ""; signed = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^Types:/) types = substr($i, 7)
             else if ($i ~ /^URIs:/) uris = substr($i, 6)
             else if ($i ~ /^Suites:/) suites = substr($i, 8)
             else if ($i ~ /^Components:/) comps = substr($i, 12)
             else if ($i ~ /^Signed-By:/) signed = substr($i, 11)
           }
           if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ / bookworm / && (" " comps " ") ~ / main /) {
             split(uris, u, " "); gsub(/^ +| +$/, "", signed)
             opts = signed != "" ? "[signed-by=" signed "] " : ""
             print "deb-src " opts u[1] " bookworm main"; exit
           }
         }' "$f" | head -n 1
  done
}

log=$dir/debian-source.log
fail() {
  cat "$log" >&2 2> /dev/null || true
  echo "debian-source: $*" >&2
  exit 1
}

exec 9> "$lockFile"
flock 9
removeSrcList() { $sudo rm -f "$srcList"; }
trap removeSrcList EXIT

line=$(debSrcLine | head -n 1)
[ -n "$line" ] || fail "no bookworm main entry found in /etc/apt/sources.list{,.d}"
echo "$line" | $sudo tee "$srcList" > /dev/null
# Only our entry's index is fetched: the machine's other lists stay as they are.
$sudo apt-get -o DPkg::Lock::Timeout=300 -o Dir::Etc::sourcelist="$srcList" -o Dir::Etc::sourceparts=- \
  -o APT::Get::List-Cleanup=0 update > "$log" 2>&1 || fail "apt-get update failed"
for pkg in "${missing[@]}"; do
  rm -rf "${dir:?}/$pkg" "$dir/$pkg"-[0-9]*
  (cd "$dir" && apt-get -o DPkg::Lock::Timeout=300 source "$pkg") >> "$log" 2>&1 || fail "apt-get source $pkg failed"
  tree=$(find "$dir" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
  [ -n "$tree" ] || fail "apt-get source $pkg unpacked nothing"
  ln -sfn "$(basename "$tree")" "$dir/$pkg"
done
echo "debian-source: unpacked ${missing[*]} into $dir"
