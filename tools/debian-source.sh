#!/usr/bin/env bash
# Debian's source packages for this machine's release, kept in a cache:
#   tools/debian-source.sh resolve PACKAGE   prints "VERSION TREE": the version
#                                            and the folder of its unpacked tree
#   tools/debian-source.sh sources           prints the deb-src entries it uses
# The version is the newest that the release offers, its updates and
# security updates included, that the mirror can give (an older one, with a
# warning, when it cannot). Trees are kept by exact version under
# ${XDG_CACHE_HOME:-~/.cache}/zintara/sources and never change once made, so
# callers use them as they are and key what they build from them by the
# version.
#
# apt-get runs with a configuration of its own: a sources list derived from
# the machine's entries for the release (one-line lists and deb822 .sources
# files, in /etc/apt unless ZINTARA_ETC names another folder for tests), and
# its own lists and cache in the cache folder. Nothing under /etc/apt or
# /var/lib/apt is written, no machine-wide lock is taken and no root is
# needed. The index is fetched when the cache has none, or when the machine
# has a package built from a newer source than the index knows of; otherwise
# no network is used.
#
# A cache that cannot be written (a read-only home or cache folder) is read
# for what it holds: the index and the newest offered tree. When it lacks
# them, they are fetched into ZINTARA_CACHE_FALLBACK instead (tools/cache.sh).
set -euo pipefail
etc=${ZINTARA_ETC:-/etc}
. "$(dirname "$0")/cache.sh"

fail() {
  echo "debian-source: $*" >&2
  exit 1
}

usage() {
  echo "usage: debian-source.sh resolve PACKAGE | sources" >&2
  exit 2
}

codename() {
  [ -r "$etc/os-release" ] || fail "$etc/os-release is missing: the release is not known"
  local name
  name=$(sed -n 's/^VERSION_CODENAME=["'\'']\{0,1\}\([a-z]*\).*/\1/p' "$etc/os-release")
  [ -n "$name" ] || fail "$etc/os-release names no VERSION_CODENAME"
  echo "$name"
}

# The deb-src stanzas (deb822) for the release, its updates and its security
# updates, from the machine's enabled entries of component main for the same
# release. A suite may be named by the codename or by an alias (stable,
# oldstable...): either way the stanzas name the codename, which is the
# machine's own release. A mirror with only the -updates suite also serves
# the release itself.
debSrcStanzas() {
  local release files=() f
  release=$(codename)
  for f in "$etc/apt/sources.list" "$etc"/apt/sources.list.d/*.list "$etc"/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ -r "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v release="$release" '
    function kind(suite, base) {
      base = suite
      if (sub(/-security$/, "", base) || sub(/\/updates$/, "", base)) k = "security"
      else if (sub(/-updates$/, "", base)) k = "updates"
      else if (base ~ /-/) return ""
      else k = "release"
      if (base != release && base !~ /^(old)*stable$/) return ""
      return k
    }
    function add(uri, suites, comps, signed, n, s, i, k, key) {
      if ((" " comps " ") !~ / main /) return
      sub(/\/+$/, "", uri)
      n = split(suites, s, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        k = kind(s[i])
        if (k == "") continue
        key = (k == "security" ? "security" : "release") SUBSEP uri SUBSEP signed
        if (!(key in seen)) { seen[key] = 1; order[++count] = key }
      }
    }
    function lower(s) { return tolower(s) }
    function flush(n, u, i) {
      if (inStanza && lower(val["enabled"]) != "no" && (" " val["types"] " ") ~ / deb(-src)? /) {
        n = split(val["uris"], u, /[ \t]+/)
        for (i = 1; i <= n; i++) if (u[i] != "") add(u[i], val["suites"], val["components"], val["signed-by"])
      }
      inStanza = 0; field = ""
      split("", val)
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($0 ~ /^[ \t]/) {
        # A folded field; an inline key keeps its lines.
        if (field != "") val[field] = val[field] (field == "signed-by" ? "\n" $0 : " " $0)
        next
      }
      inStanza = 1
      field = lower(substr($0, 1, index($0, ":") - 1))
      v = substr($0, index($0, ":") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v)
      val[field] = v
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      n = split(line, w, /[ \t]+/)
      i = 1; while (i <= n && w[i] == "") i++
      if (w[i] != "deb" && w[i] != "deb-src") next
      i++; opts = ""
      if (substr(w[i], 1, 1) == "[") {
        while (i <= n) { opts = opts " " w[i]; if (w[i] ~ /\]$/) { i++; break } i++ }
      }
      signedBy = ""
      if (match(opts, /signed-by=[^] ]+/)) signedBy = substr(opts, RSTART + 10, RLENGTH - 10)
      uri = w[i]; suite = w[i + 1]; comps = ""
      for (j = i + 2; j <= n; j++) comps = comps " " w[j]
      add(uri, suite, comps, signedBy)
    }
    END {
      flush()
      for (i = 1; i <= count; i++) {
        split(order[i], p, SUBSEP)
        if (i > 1) print ""
        print "Types: deb-src"
        print "URIs: " p[2]
        print "Suites: " (p[1] == "security" ? release "-security" : release " " release "-updates")
        print "Components: main"
        if (p[3] != "") print "Signed-By: " p[3]
      }
    }' "${files[@]}"
}

# useCache FOLDER [readonly]: the cache this run reads, and writes unless told not to.
useCache() {
  cache=$1
  apt=$cache/apt
  readOnly=${2:-}
  aptOptions=(-o Dir::Etc::sourcelist="$apt/etc/sources.list" -o Dir::Etc::sourceparts="$apt/etc/sources.list.d"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Get::List-Cleanup=1)
  # As root apt fetches as _apt, who may not enter this user's home.
  [ "$(id -u)" -ne 0 ] || aptOptions+=(-o APT::Sandbox::User=root)
}

stanzasOrFail() {
  local stanzas
  stanzas=$(debSrcStanzas)
  [ -n "$stanzas" ] || fail "no enabled $(codename) entry of component main in $etc/apt/sources.list or $etc/apt/sources.list.d"
  printf '%s\n' "$stanzas"
}

# The private configuration, rewritten from the machine's entries each time.
writeConfiguration() {
  mkdir -p "$apt/etc/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : > "$apt/etc/sources.list"
  stanzasOrFail > "$apt/etc/sources.list.d/zintara.sources.new"
  mv "$apt/etc/sources.list.d/zintara.sources.new" "$apt/etc/sources.list.d/zintara.sources"
}

fetchIndex() {
  command -v apt-get > /dev/null || fail "apt-get is missing"
  if ! apt-get "${aptOptions[@]}" update > "$apt/update.log" 2>&1 ||
    grep -qE '^[WE]: (Failed|Some index files)' "$apt/update.log"; then
    fail "cannot fetch the source index (no network?): $(grep -m1 -E '^[WE]: ' "$apt/update.log" || tail -n 1 "$apt/update.log")"
  fi
  rm -f "$cache"/sources/*.unavailable
}

haveIndex() { compgen -G "$apt/lists/*Sources*" > /dev/null; }

# Debian versions on standard input, newest first.
newestFirst() {
  local versions=() sorted=() v i
  mapfile -t versions < <(grep . || true)
  for v in "${versions[@]}"; do
    for ((i = ${#sorted[@]}; i > 0; i--)); do
      dpkg --compare-versions "$v" gt "${sorted[i - 1]}" || break
      sorted[i]=${sorted[i - 1]}
    done
    sorted[i]=$v
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# The versions of source PACKAGE in the private index, newest first.
offered() {
  haveIndex || return 0
  apt-cache "${aptOptions[@]}" showsrc "$1" 2> /dev/null |
    awk -v pkg="$1" '/^Package:/ { p = $2 } /^Version:/ && p == pkg { print $2 }' | newestFirst
}

# The newest version of source PACKAGE that an installed package was built from.
installed() {
  dpkg-query -W -f='${db:Status-Status} ${source:Package} ${source:Version}\n' 2> /dev/null |
    awk -v pkg="$1" '$1 == "installed" && $2 == pkg { print $3 }' | newestFirst | sed -n 1p
}

# Without the epoch: make takes a colon in a path for a rule.
treeFolder() { echo "$cache/sources/${1}_${2#*:}"; }

# Fetches and unpacks PACKAGE at VERSION into its folder in the cache. A
# version the mirror does not have (404) is marked, and not asked for again
# until the index is fetched anew.
fetchTree() {
  local pkg=$1 version=$2 dir work
  dir=$(treeFolder "$pkg" "$version")
  mkdir -p "$cache/sources"
  work=$(mktemp -d "$cache/sources/.fetch-XXXXXX")
  if (cd "$work" && apt-get "${aptOptions[@]}" source "$pkg=$version") > "$work/fetch.log" 2>&1; then
    mv "$work" "$dir"
    return 0
  fi
  cp "$work/fetch.log" "$dir.log"
  rm -rf "$work"
  ! grep -q ' 404 ' "$dir.log" || touch "$dir.unavailable"
  return 1
}

# Prints "VERSION TREE" like resolve from a cache that cannot be written:
# the newest offered version the mirror has, when its tree is there; fails
# when the index or that tree is missing.
resolveReadOnly() {
  local pkg=$1 versions want version dir found
  versions=$(offered "$pkg")
  [ -n "$versions" ] || return 1
  want=$(installed "$pkg")
  if [ -n "$want" ] && dpkg --compare-versions "$want" gt "${versions%%$'\n'*}"; then
    echo "debian-source: $cache cannot be written: keeping the index at hand" >&2
  fi
  for version in $versions; do
    dir=$(treeFolder "$pkg" "$version")
    [ ! -e "$dir.unavailable" ] || continue
    [ -d "$dir" ] || return 1
    found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | sed -n 1p)
    [ -n "$found" ] || return 1
    echo "$version $found"
    return 0
  done
  return 1
}

# Prints "VERSION TREE": the newest offered version that is in the cache or
# can be fetched, and its unpacked tree.
resolve() {
  local pkg=$1 versions want version dir found
  versions=$(offered "$pkg")
  want=$(installed "$pkg")
  if [ -z "$versions" ]; then
    writeConfiguration
    fetchIndex
    versions=$(offered "$pkg")
  elif [ -n "$want" ] && dpkg --compare-versions "$want" gt "${versions%%$'\n'*}"; then
    # The machine has taken an update since: a newer index may offer its
    # source. Without one the index at hand still serves.
    (writeConfiguration && fetchIndex) || echo "debian-source: keeping the index at hand" >&2
    versions=$(offered "$pkg")
  fi
  [ -n "$versions" ] || fail "no source package $pkg in the index of $(codename)"
  for version in $versions; do
    dir=$(treeFolder "$pkg" "$version")
    if [ ! -d "$dir" ]; then
      if [ -e "$dir.unavailable" ]; then
        echo "debian-source: $pkg $version is offered but the mirror lacks its source; trying an older one" >&2
        continue
      fi
      if ! fetchTree "$pkg" "$version"; then
        echo "debian-source: $pkg $version cannot be fetched ($(grep -m1 '^E: ' "$dir.log" || tail -n 1 "$dir.log")); trying an older one" >&2
        continue
      fi
    fi
    found=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | sed -n 1p)
    [ -n "$found" ] || fail "$dir holds no unpacked tree"
    echo "$version $found"
    return 0
  done
  fail "no version of $pkg could be fetched (no network?); see $cache/sources/${pkg}_*.log"
}

# Runs take turns over the cache. The lock is opened for reading, so one
# that another user left behind still serves; a cache nobody here can write
# is only read, and needs none.
takeLock() {
  [ -n "$readOnly" ] && [ ! -e "$apt/lock" ] && return 0
  [ -e "$apt/lock" ] || : > "$apt/lock"
  { exec 9< "$apt/lock"; } 2> /dev/null || fail "cannot read the lock $apt/lock"
  flock 9
}

[ $# -ge 1 ] || usage
home=$(zintara_cache_home)
if mkdir -p "$home/apt" 2> /dev/null && [ -w "$home/apt" ]; then
  useCache "$home"
elif [ -d "$home/apt/lists" ]; then
  useCache "$home" readonly
else
  writable=$(zintara_cache_writable debian-source apt) || exit 1
  useCache "$writable"
fi
takeLock
case "$1" in
  sources) stanzasOrFail ;;
  resolve)
    [ $# -eq 2 ] || usage
    if [ -n "$readOnly" ]; then
      resolveReadOnly "$2" && exit 0
      writable=$(zintara_cache_writable debian-source apt) || exit 1
      useCache "$writable"
      takeLock
    fi
    resolve "$2"
    ;;
  *) usage ;;
esac
