# Sourced by the scripts that build libraries once into the user's cache
# (tools/win32/build-deps.sh, tools/web/build-deps.sh): a finished build is
# a folder that never changes once it holds .complete, and the caller's
# prefix becomes a link to it. Needs tools/cache.sh.

# prebuilt_begin WHO SUB NAME PREFIX SUMMARY: when SUB/NAME of the cache is
# finished, even in a cache that cannot be written, links PREFIX to it,
# prints "WHO: PREFIX is SUMMARY" and ends the script. Otherwise, with this
# user's other runs kept waiting on a lock, sets prebuilt_out to the folder
# the build is to be installed in and prebuilt_work to an empty folder to
# build in; prebuilt_finish links and prints once it holds .complete.
prebuilt_begin() {
  local who=$1 sub=$2 name=$3 cache
  prebuilt_who=$1 prebuilt_prefix=$4 prebuilt_summary=$5
  prebuilt_out=$(zintara_cache_home)/$sub/$name
  [ -f "$prebuilt_out/.complete" ] && { prebuilt_finish; exit 0; }
  cache=$(zintara_cache_writable "$who" "$sub") || exit 1
  prebuilt_out=$cache/$sub/$name
  exec 9> "$cache/$sub/lock"
  flock 9
  [ -f "$prebuilt_out/.complete" ] && { prebuilt_finish; exit 0; }
  rm -rf "$prebuilt_out"
  prebuilt_work=$(mktemp -d "$cache/$sub/.build-XXXXXX")
}

prebuilt_finish() {
  mkdir -p "$(dirname "$prebuilt_prefix")"
  [ -L "$prebuilt_prefix" ] || rm -rf "$prebuilt_prefix"
  ln -sfn "$prebuilt_out" "$prebuilt_prefix"
  echo "$prebuilt_who: $prebuilt_prefix is $prebuilt_summary"
}

# logged LOG COMMAND...: runs the command with its output in LOG, which is
# shown only when it fails.
logged() {
  local log=$1
  shift
  "$@" > "$log" 2>&1 || {
    cat "$log" >&2
    echo "failed: $*" >&2
    return 1
  }
}
