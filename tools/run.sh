#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs the screen saver: on
# $DISPLAY when there is a usable one; otherwise in a private Xvfb for a few
# seconds, with one snapshot taken by pressing P.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh tools/packages.txt
# Only the program: a first configure leaves the tests out, whose packages
# tools/run.sh does not install; a folder that tools/test.sh configured keeps
# its tests, and only the program is rebuilt.
options=()
[ -f build/CMakeCache.txt ] || options=(-DBUILD_TESTING=OFF)
bash tools/build.sh --target zintara build "${options[@]}"
program="$root/build/zintara"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Running on $DISPLAY: Escape quits, F1 switches the window mode, P saves a snapshot here."
  exec "$program"
fi

. tools/xvfb.sh
work=$(mktemp -d)
programPid=""
cleanup() {
  if [ -n "$programPid" ] && kill -0 "$programPid" 2>/dev/null; then kill "$programPid" 2>/dev/null || true; fi
  stopXvfb
  rm -rf "$work"
}
trap cleanup EXIT

echo "No usable display: starting a private Xvfb."
startXvfb 1024x768 -noreset || exit 1

mkdir "$work/run"
(cd "$work/run" && exec "$program") 2>"$work/program.log" &
programPid=$!
sleep 3
if ! kill -0 "$programPid" 2>/dev/null; then
  echo "The program ended early:" >&2
  cat "$work/program.log" >&2
  exit 1
fi
echo "The program runs on $DISPLAY; pressing P for a snapshot."
xdotool key p
sleep 2
xdotool key Escape
for _ in $(seq 50); do
  kill -0 "$programPid" 2>/dev/null || break
  sleep 0.1
done
status=0
if kill -0 "$programPid" 2>/dev/null; then
  echo "The program did not end on Escape; stopping it." >&2
  kill "$programPid"
  status=1
fi
wait "$programPid" || status=$?
programPid=""
echo "The program ended with exit code $status."
[ -s "$work/program.log" ] && { echo "It wrote:"; cat "$work/program.log"; }

shopt -s nullglob
snapshots=("$work"/run/snap_*.png)
if [ ${#snapshots[@]} -eq 0 ]; then
  echo "No snapshot was written."
  exit "$status"
fi
# Each run numbers its snapshots from 1: a copy goes to the first number
# that no earlier run's copy in build/ has taken, as the program does.
for snapshot in "${snapshots[@]}"; do
  name=$(basename "$snapshot" .png)
  size=${name%_*}
  number=${name##*_}
  while [ -e "$root/build/${size}_$number.png" ]; do number=$((number + 1)); done
  cp "$snapshot" "$root/build/${size}_$number.png"
  echo "Snapshot: $root/build/${size}_$number.png"
done
exit "$status"
