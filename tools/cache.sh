# Sourced by the scripts that keep what they fetch and build in the user's
# cache, ${XDG_CACHE_HOME:-~/.cache}/zintara. What is there is read even when
# it cannot be written (a read-only home or cache folder); what has to be
# written goes, when the cache cannot take it, to ZINTARA_CACHE_FALLBACK (the
# callers name a folder of their build tree), with one line that says so.

zintara_cache_home() { echo "${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/zintara"; }

# zintara_cache_writable WHO SUB: prints the cache folder, or else the
# fallback, in which SUB exists and can be written; fails with one line that
# says to set XDG_CACHE_HOME when neither can be.
zintara_cache_writable() {
  local who=$1 sub=$2 home
  home=$(zintara_cache_home)
  if mkdir -p "$home/$sub" 2> /dev/null && [ -w "$home/$sub" ]; then
    echo "$home"
    return 0
  fi
  if [ -n "${ZINTARA_CACHE_FALLBACK:-}" ] && mkdir -p "$ZINTARA_CACHE_FALLBACK/$sub" 2> /dev/null &&
    [ -w "$ZINTARA_CACHE_FALLBACK/$sub" ]; then
    echo "$who: $home cannot be written; using $ZINTARA_CACHE_FALLBACK (set XDG_CACHE_HOME to choose the cache)" >&2
    echo "$ZINTARA_CACHE_FALLBACK"
    return 0
  fi
  echo "$who: $home cannot be written: set XDG_CACHE_HOME to a folder that can" >&2
  return 1
}
