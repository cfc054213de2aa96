#!/usr/bin/env bash
# Time from SIGTERM to the end of the process, as a screen-saver host sees
# it, for zintara on the root window and full screen and, beside it, for
# Debian's gleidescope hack on the root window, all in one private 1024x768
# Xvfb; each run draws for 2 s first. bench/end-signal-figures.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
peer=/usr/libexec/xscreensaver/gleidescope
[ -x "$build/zintara" ] || { echo "no $build/zintara: build first" >&2; exit 1; }
[ -x "$peer" ] || { echo "no $peer: install xscreensaver-gl" >&2; exit 1; }

. "$root/tools/xvfb.sh"
trap stopXvfb EXIT
startXvfb 1024x768 || exit 1

# Milliseconds from the signal until the program has been reaped.
time_end() {
  "$@" 2>/dev/null &
  local pid=$!
  sleep 2
  local start end
  start=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

measure() {
  local name=$1
  shift
  local times=()
  for _ in $(seq "$runs"); do times+=("$(time_end "$@")"); done
  local sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  printf '%-28s median %3s ms, range %s-%s ms (%s runs)\n' "$name" "${sorted[$((runs / 2))]}" "${sorted[0]}" \
    "${sorted[$((runs - 1))]}" "$runs"
}

measure "zintara -root" "$build/zintara" -root
measure "zintara, full screen" "$build/zintara"
measure "gleidescope -root" "$peer" -root
