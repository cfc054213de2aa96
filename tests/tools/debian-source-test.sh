#!/usr/bin/env bash
# The set-up scripts on the runners they meet: tools/debian-source.sh's
# deb-src entries from each way of writing the machine's sources, and a table
# of runner cases (cold and warm cache, no network, a source the mirror
# lacks, a read-only /etc/apt, a lock left by another user, a read-only home
# or cache, umask 077, another locale, not root without sudo) through stand-ins for apt-get, apt-cache and dpkg-query on PATH.
#   debian-source-test.sh SOURCE_DIR
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Readable by the unprivileged user some cases run as.
chmod 755 "$work"
failures=0
failed() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- deb-src entries from the machine's sources -----------------------------
# Each case's files are written into ZINTARA_ETC/apt; the entries expected are
# "URI SUITES [signed-by]" lines, one a stanza.
mkdir -p "$work/bin"
sourcesCase() {
  local name=$1 expected=$2
  shift 2
  local etc=$work/etc-$RANDOM
  mkdir -p "$etc/apt/sources.list.d"
  echo "VERSION_CODENAME=bookworm" > "$etc/os-release"
  while [ $# -gt 0 ]; do
    printf '%b' "$2" > "$etc/apt/$1"
    shift 2
  done
  local actual
  actual=$(ZINTARA_ETC=$etc XDG_CACHE_HOME=$work/cache-sources bash "$root/tools/debian-source.sh" sources 2>&1 || true)
  actual=${actual//$etc/ETC}
  # Stanzas as "URI SUITES [signed-by]" lines, a "+" for each further line of the key.
  [[ "$actual" != Types:* ]] || actual=$(awk 'BEGIN { RS = ""; FS = "\n" }
         { u = s = k = ""
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs: /) u = substr($i, 7)
             else if ($i ~ /^Suites: /) s = substr($i, 9)
             else if ($i ~ /^Signed-By: /) k = " " substr($i, 12)
             else if ($i ~ /^ /) k = k "+"
           }
           print u " " s k }' <<< "$actual")
  [ "$actual" = "$(printf '%b' "$expected")" ] || failed "sources: $name: got [$actual], expected [$(printf '%b' "$expected")]"
}

sourcesCase "deb822 as Debian writes it" \
  "http://m.example/debian bookworm bookworm-updates /k.gpg\nhttp://s.example/debian-security bookworm-security /k.gpg" \
  sources.list.d/debian.sources "Types: deb\n# a comment inside\nURIs: http://m.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /k.gpg\n\nTypes: deb\nURIs: http://s.example/debian-security\nSuites: bookworm-security\nComponents: main\nSigned-By: /k.gpg\n"
sourcesCase "one-line lists with options" \
  "http://m.example/debian bookworm bookworm-updates /k.gpg\nhttp://s.example/debian-security bookworm-security" \
  sources.list "# deb http://old.example/debian bookworm main\ndeb [arch=amd64 signed-by=/k.gpg] http://m.example/debian/ bookworm main contrib\n" \
  sources.list.d/security.list "deb http://s.example/debian-security bookworm-security main\n"
sourcesCase "suites named stable" \
  "http://m.example/debian bookworm bookworm-updates\nhttp://s.example/debian-security bookworm-security" \
  sources.list "deb http://m.example/debian stable main\ndeb http://s.example/debian-security stable-security main\n"
sourcesCase "lowercase deb822 fields" \
  "http://m.example/debian bookworm bookworm-updates" \
  sources.list.d/debian.sources "types: deb\nuris: http://m.example/debian\nsuites: bookworm\ncomponents: main\n"
sourcesCase "only -updates and -security entries" \
  "http://m.example/debian bookworm bookworm-updates\nhttp://s.example/debian-security bookworm-security" \
  sources.list "deb http://m.example/debian bookworm-updates main\ndeb http://s.example/debian-security bookworm-security main\n"
sourcesCase "a disabled stanza" \
  "http://m.example/debian bookworm bookworm-updates" \
  sources.list.d/a.sources "Types: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n" \
  sources.list.d/b.sources "Types: deb\nURIs: http://m.example/debian\nSuites: bookworm\nComponents: main\nEnabled: yes\n"
sourcesCase "an inline key keeps its lines" \
  "http://m.example/debian bookworm bookworm-updates -----BEGIN PGP PUBLIC KEY BLOCK-----++" \
  sources.list.d/debian.sources "Types: deb\nURIs: http://m.example/debian\nSuites: bookworm\nComponents: main\nSigned-By: -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n -----END PGP PUBLIC KEY BLOCK-----\n"
sourcesCase "other releases, suites and components" \
  "debian-source: no enabled bookworm entry of component main in ETC/apt/sources.list or ETC/apt/sources.list.d" \
  sources.list "deb http://m.example/debian trixie main\ndeb http://m.example/debian bookworm contrib\ndeb http://m.example/debian bookworm-backports main\ndeb http://n.example/node nodistro main\n"

# --- runner cases ----------------------------------------------------------
# apt-get records its calls; "update" fills the lists, "source P=V" unpacks a
# tree; with ZINTARA_FAKE_NETWORK=down both fail as without a route, and a
# version in ZINTARA_FAKE_LACKING answers 404.
cat > "$work/bin/apt-get" << 'FAKE'
#!/bin/sh
echo "apt-get $*" >> "$ZINTARA_FAKE_LOG"
lists=
for a in "$@"; do case "$a" in Dir::State::Lists=*) lists=${a#*=} ;; esac; done
for a in "$@"; do last=$a; done
if [ "$ZINTARA_FAKE_NETWORK" = down ]; then
  echo "W: Failed to fetch http://m.example/debian/dists/bookworm/InRelease  Could not resolve 'm.example'"
  exit 100
fi
case "$*" in
  *" update") touch "$lists/m.example_debian_dists_bookworm_main_source_Sources"; exit 0 ;;
  *" source "*)
    case " $ZINTARA_FAKE_LACKING " in *" ${last#*=} "*) echo "E: Failed to fetch http://m.example/x.dsc  404  Not Found"; exit 100 ;; esac
    mkdir "${last%%=*}-upstream"; exit 0 ;;
esac
exit 1
FAKE
# apt-cache offers ZINTARA_FAKE_OFFERED once the lists hold an index.
cat > "$work/bin/apt-cache" << 'FAKE'
#!/bin/sh
for a in "$@"; do last=$a; done
for v in $ZINTARA_FAKE_OFFERED; do printf 'Package: %s\nVersion: %s\n\n' "$last" "$v"; done
FAKE
# dpkg-query knows the packages built from ZINTARA_FAKE_INSTALLED.
cat > "$work/bin/dpkg-query" << 'FAKE'
#!/bin/sh
for v in $ZINTARA_FAKE_INSTALLED; do echo "installed libpng1.6 $v"; done
FAKE
chmod 755 "$work/bin"/*
etc=$work/etc-runner
mkdir -p "$etc/apt"
echo "deb http://m.example/debian bookworm main" > "$etc/apt/sources.list"
touch -d '1 hour ago' "$etc/apt/sources.list" "$etc/apt"
echo "VERSION_CODENAME=bookworm" > "$etc/os-release"
# Modes set, not left to the umask: the unprivileged user reads these too.
chmod -R a+rX "$work/bin" "$etc"

# A cache: none, the index only, or the index and a version's tree.
makeCache() {
  local cache=$1 state=$2
  rm -rf "$cache"
  mkdir -p "$cache/zintara/apt/lists"
  case "$state" in
    index* | warm*) touch "$cache/zintara/apt/lists/m.example_debian_dists_bookworm_main_source_Sources" ;;
  esac
  case "$state" in
    warm:*) mkdir -p "$cache/zintara/sources/libpng1.6_${state#warm:}/libpng1.6-upstream" ;;
  esac
}

# A locale other than C for the locale case, built into a folder of this
# test (LOCPATH) from the locales' sources, so the machine's stay as they are.
localeState=""
localeReady() {
  if [ -z "$localeState" ]; then
    localeState=missing
    mkdir -p "$work/locale"
    localedef -i en_US -f UTF-8 "$work/locale/en_US.UTF-8" > /dev/null 2>&1 || true
    [ "$(LOCPATH=$work/locale LC_ALL=en_US.UTF-8 locale charmap 2>&1)" != UTF-8 ] || localeState=ready
  fi
  [ "$localeState" = ready ]
}

# Runs debian-source.sh resolve libpng1.6 as `how` says: plain, with /etc/apt
# read-only, as an unprivileged user with another user's lock in a shared
# cache, with a read-only home and no XDG_CACHE_HOME (with or without a
# fallback folder), with a read-only cache, under umask 077, or in the
# en_US.UTF-8 locale. Prints its output; its calls are in $work/calls.
runResolve() {
  local how=$1 cache=$2 script=$root/tools/debian-source.sh
  # The other user may not enter the clone's folders (a clone under /root).
  if [ "$how" = other-users-lock ]; then
    cp "$script" "$root/tools/cache.sh" "$work/"
    chmod 644 "$work/debian-source.sh" "$work/cache.sh"
    script=$work/debian-source.sh
  fi
  local where=(XDG_CACHE_HOME="$cache" ZINTARA_CACHE_FALLBACK="$work/fallback")
  case "$how" in
    readonly-home) where=(-u XDG_CACHE_HOME HOME="$work/home" ZINTARA_CACHE_FALLBACK="$work/fallback") ;;
    readonly-home-alone) where=(-u XDG_CACHE_HOME -u ZINTARA_CACHE_FALLBACK HOME="$work/home") ;;
    locale) where=(-u LC_ALL -u LC_COLLATE "${where[@]}" LOCPATH="$work/locale" LANG=en_US.UTF-8) ;;
  esac
  local env=(env "${where[@]}" PATH="$work/bin:$PATH" ZINTARA_ETC="$etc" ZINTARA_FAKE_LOG="$work/calls"
    ZINTARA_FAKE_NETWORK="$network" ZINTARA_FAKE_OFFERED="$offered" ZINTARA_FAKE_INSTALLED="$installed"
    ZINTARA_FAKE_LACKING="$lacking" bash "$script" resolve libpng1.6)
  local readOnly='mount --bind -o ro "$0" "$0" && exec "$@"'
  case "$how" in
    plain | locale) "${env[@]}" 2>&1 ;;
    readonly-etc) unshare -m sh -c "$readOnly" "$etc" "${env[@]}" 2>&1 ;;
    readonly-home*)
      mkdir -p "$work/home"
      unshare -m sh -c "$readOnly" "$work/home" "${env[@]}" 2>&1
      ;;
    readonly-cache) unshare -m sh -c "$readOnly" "$cache" "${env[@]}" 2>&1 ;;
    umask) (umask 077 && "${env[@]}" 2>&1) ;;
    other-users-lock)
      : > "$cache/zintara/apt/lock"
      chmod -R a+rwX "$cache"
      chmod 644 "$cache/zintara/apt/lock"
      : > "$work/calls"
      chmod 666 "$work/calls"
      (cd "$work" && setpriv --reuid=65534 --regid=65534 --clear-groups "${env[@]}" 2>&1)
      ;;
  esac
}

asRoot() { [ "$(id -u)" -eq 0 ] && unshare -m true 2> /dev/null; }

# case | how | cache | network | offered | installed | lacking (404) | exit | output (pattern) | apt-get calls
runnerCases=(
  "cold cache|plain|none|up|1.0-1 1.0-2||"'|0|^1.0-2 .*/sources/libpng1.6_1.0-2/libpng1.6-upstream$|update;source libpng1.6=1.0-2'
  "warm cache, no network|plain|warm:1.0-2|down|1.0-1 1.0-2|1.0-2||0|^1.0-2 .*/libpng1.6-upstream$|"
  "cold cache, no network|plain|none|down|1.0-2|||1|^debian-source: cannot fetch the source index \(no network\?\)|update"
  "index without the tree, no network|plain|index|down|1.0-2|||1|^debian-source: no version of libpng1.6 could be fetched \(no network\?\)|source libpng1.6=1.0-2"
  "a security update installed since the index|plain|warm:1.0-2|up|1.0-2|1.0-3||0|^1.0-2 |update"
  "that update, no network|plain|warm:1.0-2|down|1.0-2|1.0-3||0|keeping the index at hand|update"
  "the newest source missing on the mirror|plain|index|up|1.0-2 1.0-3||1.0-3|0|trying an older one|source libpng1.6=1.0-3;source libpng1.6=1.0-2"
  "epoch in the version|plain|index|up|1:2.0-1||"'|0|^1:2.0-1 .*/sources/libpng1.6_2.0-1/|source libpng1.6=1:2.0-1'
  "/etc/apt read-only|readonly-etc|none|up|1.0-2|||0|^1.0-2 |update;source libpng1.6=1.0-2"
  "a lock left by another user|other-users-lock|warm:1.0-2|down|1.0-2|||0|^1.0-2 |"
  "HOME read-only, a fallback folder|readonly-home|none|up|1.0-2|||0|^1.0-2 .*/fallback/sources/libpng1.6_1.0-2/libpng1.6-upstream$|update;source libpng1.6=1.0-2"
  "HOME read-only, no fallback folder|readonly-home-alone|none|up|1.0-2|||1|^debian-source: .*/home/.cache/zintara cannot be written: set XDG_CACHE_HOME to a folder that can$|"
  "a read-only warm cache, no network|readonly-cache|warm:1.0-2|down|1.0-2|||0|^1.0-2 .*/cache-runner/zintara/sources/libpng1.6_1.0-2/libpng1.6-upstream$|"
  "a read-only cache without the tree|readonly-cache|index|up|1.0-2|||0|^1.0-2 .*/fallback/sources/libpng1.6_1.0-2/libpng1.6-upstream$|update;source libpng1.6=1.0-2"
  "umask 077|umask|none|up|1.0-1 1.0-2|||0|^1.0-2 .*/cache-runner/zintara/sources/libpng1.6_1.0-2/libpng1.6-upstream$|update;source libpng1.6=1.0-2"
  "LANG=en_US.UTF-8|locale|warm:1.0-2|down|1.0-1 1.0-2|1.0-2||0|^1.0-2 .*/libpng1.6-upstream$|"
)
for entry in "${runnerCases[@]}"; do
  IFS='|' read -r name how state network offered installed lacking status pattern calls <<< "$entry"
  if [ "$how" != plain ] && [ "$how" != locale ] && [ "$how" != umask ] && ! asRoot; then
    echo "skipped (needs root for a private mount or another user): $name"
    continue
  fi
  if [ "$how" = locale ] && ! localeReady; then
    echo "skipped (localedef cannot build en_US.UTF-8: the locales package is missing): $name"
    continue
  fi
  cache=$work/cache-runner
  makeCache "$cache" "$state"
  rm -rf "$work/fallback" "$work/home"
  : > "$work/calls"
  rc=0
  out=$(runResolve "$how" "$cache") || rc=$?
  actualCalls=$(sed -E 's/ -o [^ ]+//g; s/^apt-get //' "$work/calls" | paste -sd ';')
  [ "$rc" = "$status" ] || failed "$name: exit $rc, expected $status: $out"
  grep -Eq "$pattern" <<< "$out" || failed "$name: output [$out] does not match [$pattern]"
  [ "$actualCalls" = "$calls" ] || failed "$name: apt-get calls [$actualCalls], expected [$calls]"
  # No case writes to the machine's sources.
  [ "$(find "$etc" -newer "$etc/os-release" | wc -l)" = 0 ] || failed "$name: wrote under $etc"
done

# --- not root without sudo --------------------------------------------------
# install-deps.sh with a missing package, as a user other than root, on a
# PATH without sudo: one line naming what is missing, and no apt-get.
mkdir -p "$work/nosudo"
for dir in /usr/local/bin /usr/bin /bin; do
  for tool in "$dir"/*; do
    name=${tool##*/}
    [ "$name" != sudo ] && [ ! -e "$work/nosudo/$name" ] && ln -s "$tool" "$work/nosudo/$name"
  done
done
cat > "$work/bin/id" << 'FAKE'
#!/bin/sh
[ "$1" = -u ] && { echo 1000; exit 0; }
exec /usr/bin/id "$@"
FAKE
cat > "$work/bin/dpkg-query" << 'FAKE'
#!/bin/sh
echo "dpkg-query: no packages found matching $*" >&2
exit 1
FAKE
chmod 755 "$work/bin"/*
echo pngcheck > "$work/list"
: > "$work/calls"
rc=0
out=$(env PATH="$work/bin:$work/nosudo" ZINTARA_FAKE_LOG="$work/calls" bash "$root/tools/install-deps.sh" "$work/list" 2>&1) ||
  rc=$?
[ "$rc" = 1 ] && [ "$out" = "install-deps: missing pngcheck; not root and no sudo to install them" ] ||
  failed "not root without sudo: exit $rc: $out"
[ ! -s "$work/calls" ] || failed "not root without sudo: apt-get ran: $(cat "$work/calls")"

[ "$failures" = 0 ] || exit 1
echo "all cases passed"
