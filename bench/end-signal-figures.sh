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

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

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
