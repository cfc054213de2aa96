#!/usr/bin/env bash
# Start-up time of the saver, measured the same way for the Windows program
# under Wine and for the Linux program:
#   bench/startup-time.sh RUNS COMMAND [ARGS...]
# Each run starts COMMAND in a private 1024x768 Xvfb and takes the time until
# its window named "Zintara" is viewable, and until the snapshot asked for
# with P at that moment is complete on disk (the first frame read back).
# Under Wine, set WINEPREFIX and WINEARCH as for the test; the Wine session is
# ended between runs, so every run starts Wine anew. Prints one line per run
# and the medians.
set -euo pipefail
runs=$1
shift
. "$(dirname "$0")/../tools/xvfb.sh"
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; fi
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2> /dev/null || true; fi
  stopXvfb
  rm -rf "$work"
}
trap cleanup EXIT

startXvfb 1024x768 -noreset || exit 1

now() { date +%s.%N; }
# Polls every 10 ms; a run that takes a minute, or a program that ends on
# its own, is a failure.
waitFor() {
  local left=6000
  while ! "$@" > /dev/null 2>&1; do
    if ! kill -0 "$pid" 2> /dev/null; then
      echo "the program ended while waiting for: $*; it wrote:" >&2
      tail -n 20 "$work/program.log" >&2
      exit 1
    fi
    left=$((left - 1))
    [ "$left" -gt 0 ] || {
      echo "timed out waiting for: $*" >&2
      kill "$pid" 2> /dev/null || true
      exit 1
    }
    sleep 0.01
  done
}
saverWindow() { xdotool search --onlyvisible --name '^Zintara$' | head -n 1 | grep -q .; }
elapsed() { awk "BEGIN {printf \"%.3f\", $2 - $1}"; }

for run in $(seq "$runs"); do
  rm -rf "$work/run"
  mkdir -p "$work/run"
  start=$(now)
  (cd "$work/run" && exec "$@" > "$work/program.log" 2>&1) &
  pid=$!
  waitFor saverWindow
  mapped=$(now)
  id=$(xdotool search --onlyvisible --name '^Zintara$' | head -n 1)
  xdotool windowfocus "$id" 2> /dev/null || true
  xdotool key p
  waitFor pngcheck -q "$work/run/snap_1024_x_768_1.png"
  snapped=$(now)
  xdotool key Escape
  wait "$pid" || true
  pid=""
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2> /dev/null || true; fi
  echo "run $run: window $(elapsed "$start" "$mapped") s, first snapshot $(elapsed "$start" "$snapped") s"
done | tee "$work/runs.txt"
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "median: window $(awk '{print $4}' "$work/runs.txt" | median) s, first snapshot $(awk '{print $8}' "$work/runs.txt" | median) s"
