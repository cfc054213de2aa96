#!/usr/bin/env bash
# End-to-end test of the Windows program under Wine, in a private Xvfb, with
# real X key events (XTest through xdotool):
#   tests/win32/e2e.sh ZINTARA_SCR PROBE_EXE WINE_PREFIX WORK_DIR VERSION
# VERSION is the project's version, which the file's version resource must carry.
# The prefix is made on first use and reused. Every check looks at what the
# program did (its window, its files, its exit code), never only at wine's
# exit code: wine without its 32-bit half exits 0 without running anything.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scr=$(realpath "$1")
probe=$(realpath "$2")
export WINEPREFIX=$3
work=$4
version=$5
width=1024
height=768

passed=0
saverPid=""
rm -rf "$work"
mkdir -p "$work/run"
. "$here/wine-session.sh"

cleanup() {
  if [ -n "$saverPid" ] && kill -0 "$saverPid" 2> /dev/null; then kill "$saverPid" 2> /dev/null || true; fi
  stopWineSession
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/saver.out "$work"/saver.err; do
    if [ -s "$log" ]; then
      echo "--- $log"
      tail -n 40 "$log"
    fi
  done
  echo "win32 e2e: $passed passed, 1 failed"
  exit 1
}

pass() {
  passed=$((passed + 1))
  echo "ok - $*"
}

# The saver's top-level X window: the viewable one named "Zintara".
saverWindow() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Zintara$' 2> /dev/null); do
    echo "$id"
    return 0
  done
  return 1
}

# "W H X Y" of an X window in root coordinates.
xGeometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                         /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w, h, x, y}'
}

probeClient() {
  (cd "$work/run" && wine "$probe" client 2> /dev/null | tr -d '\r')
}

saverRunning() { kill -0 "$saverPid" 2> /dev/null; }

# Keys go through XTest to the focused window, as a keyboard would send them.
pressKey() {
  local id
  id=$(saverWindow) || fail "no saver window to send $1 to"
  xdotool windowfocus "$id" 2> /dev/null || true
  sleep 0.2
  xdotool key "$1"
}

# Waits until a window other than $1 (or any, when $1 is empty) is viewable.
newWindowAfter() {
  local old=$1 id
  id=$(saverWindow) || return 1
  [ "$id" != "$old" ] || return 1
  echo "$id"
}

snapshotComplete() { pngcheck -q "$1"; }

# endByEscape PREFIX: Escape, and the program ends with exit code 0; PREFIX begins what fails.
endByEscape() {
  pressKey Escape
  waitFor 20 sh -c "! kill -0 $saverPid 2> /dev/null" || fail "${1}Escape did not end the program"
  local rc=0
  wait "$saverPid" || rc=$?
  saverPid=""
  [ "$rc" = 0 ] || fail "${1}exit code $rc after Escape"
}

checkFullscreen() {
  local what=$1 id geometry client
  id=$(saverWindow) || fail "$what: no viewable window named Zintara"
  geometry=$(xGeometry "$id")
  [ "$geometry" = "$width $height 0 0" ] || fail "$what: X window is $geometry, expected $width $height 0 0"
  client=$(probeClient)
  [ "$(echo "$client" | head -n 1)" = "client $width $height" ] || fail "$what: probe says '$client'"
  pass "$what: fullscreen ${width}x${height} at 0,0 (X window $id; $(echo "$client" | tr '\n' ' '))"
}

startWineSession "$width" "$height"
pass "Xvfb on $DISPLAY, Wine prefix $WINEPREFIX"

# What the system's shell lists: the description (string 1) and icon group 1,
# every image of which the system must make an icon of.
shellResources=$(cd "$(dirname "$scr")" && wine "$probe" resources "$(basename "$scr")" 2> /dev/null | tr -d '\r') ||
  fail "the probe found no string 1 or icon group 1: $shellResources"
[ "$shellResources" = "$(printf 'description Zintara screen saver\nicons 16x16x32 24x24x32 32x32x32 48x48x32 256x256x32')" ] ||
  fail "shell resources: $shellResources"
pass "string 1 \"Zintara screen saver\", icon group 1: $(tail -n 1 <<< "$shellResources")"

# The Details tab of the file's properties.
details=$(cd "$(dirname "$scr")" && wine "$probe" version "$(basename "$scr")" 2> /dev/null | tr -d '\r') ||
  fail "the probe read no version resource: $details"
expectedDetails="fileversion $(cut -d. -f1-4 <<< "$version.0.0.0")
ProductName Zintara
ProductVersion $version
FileVersion $version
FileDescription Zintara screen saver"
[ "$(head -n 5 <<< "$details")" = "$expectedDetails" ] || fail "version resource: $details"
grep -q '^LegalCopyright Copyright (c) [0-9]\{4\} ' <<< "$details" || fail "no copyright in the version resource: $details"
pass "version resource: $(tr '\n' ';' <<< "$details")"

# ASLR and DEP, which the linker sets by default: a toolchain change must not
# drop them unseen.
headers=$(cd "$(dirname "$scr")" && wine "$probe" headers "$(basename "$scr")" 2> /dev/null | tr -d '\r') ||
  fail "the probe read no program header: $headers"
[[ "$headers" == *"dynamicbase yes nxcompat yes" ]] || fail "the program lacks ASLR or DEP: $headers"
pass "program header: $headers"

# The manifest the loader reads: per-monitor DPI awareness and the supported Windows versions.
(cd "$(dirname "$scr")" && wine "$probe" manifest "$(basename "$scr")" 2> /dev/null | tr -d '\r') > "$work/manifest.xml" ||
  fail "the probe found no manifest: $(cat "$work/manifest.xml")"
manifest=$(python3 "$here/check_manifest.py" "$work/manifest.xml") || fail "$manifest"
pass "manifest: $manifest"

# Names already taken in the folder, by an earlier run's file and by a
# directory, are left alone: the first snapshot takes number 3.
earlier="$work/run/snap_${width}_x_${height}_1.png"
printf 'an earlier run' > "$earlier"
mkdir "$work/run/snap_${width}_x_${height}_2.png"

# The program reads no command line; it starts fullscreen at the desktop size.
started=$(date +%s.%N)
(cd "$work/run" && exec wine "$scr" > "$work/saver.out" 2> "$work/saver.err") &
saverPid=$!
waitFor 60 saverWindow || fail "no window named Zintara appeared (is wine32 installed?)"
mapped=$(date +%s.%N)
saverRunning || fail "the program ended by itself"
checkFullscreen "start"
echo "   window viewable $(awk "BEGIN {printf \"%.2f\", $mapped - $started}") s after launch"

# P writes a snapshot of the frame; its chunks, texts and pixels are checked.
first="$work/run/snap_${width}_x_${height}_3.png"
pressKey p
waitFor 30 snapshotComplete "$first" || fail "P wrote no complete $first: $(ls "$work/run")"
[ "$(cat "$earlier")" = "an earlier run" ] || fail "P overwrote the earlier $(basename "$earlier")"
[ -d "$work/run/snap_${width}_x_${height}_2.png" ] || fail "P replaced the directory of the second name"
pngcheck -v "$first" > "$work/pngcheck.txt" || fail "pngcheck: $(cat "$work/pngcheck.txt")"
# One IDAT stands for the run of them.
order=$(awk '$1 == "chunk" { if ($2 != "IDAT" || last != "IDAT") print $2; last = $2 }' "$work/pngcheck.txt" | tr '\n' ' ')
[ "$order" = "IHDR tEXt tEXt zTXt IDAT IEND " ] || fail "pngcheck chunk order: $order"
python3 "$here/check_snapshot.py" "$first" "$width" "$height" > "$work/check1.txt" || fail "$(cat "$work/check1.txt")"
pass "P: taken names passed over, $(basename "$first"): chunks $order; $(grep -E '^(lit|logo)' "$work/check1.txt" | tr '\n' ';')"

# F1: a windowed pass with the client area 8 narrower and 64 lower.
old=$(saverWindow)
pressKey F1
waitFor 20 newWindowAfter "$old" || fail "F1 made no new window"
waitFor 10 sh -c "[ \"\$(cd '$work/run' && wine '$probe' client 2> /dev/null | head -n 1 | tr -d '\r')\" = 'client $((width - 8)) $((height - 64))' ]" ||
  fail "F1: windowed client area is '$(probeClient | head -n 1)', expected $((width - 8)) x $((height - 64))"
saverRunning || fail "the program ended after F1"
pass "F1: windowed, $(probeClient | tr '\n' ' ')"

# F1 again: fullscreen once more, in a third window.
old=$(saverWindow)
pressKey F1
waitFor 20 newWindowAfter "$old" || fail "the second F1 made no new window"
waitFor 10 sh -c "[ \"\$(cd '$work/run' && wine '$probe' client 2> /dev/null | head -n 1 | tr -d '\r')\" = 'client $width $height' ]" ||
  fail "the second F1 gave '$(probeClient | head -n 1)'"
checkFullscreen "F1 again"

# The system's screen-saver and monitor power-down commands are swallowed:
# the program goes on running and still answers P.
answer=$(cd "$work/run" && wine "$probe" syscommands 2> /dev/null | tr -d '\r') || fail "probe syscommands: $answer"
[ "$answer" = "screensave 0 monitorpower 0" ] || fail "the window procedure answered '$answer' to the system commands"
saverRunning || fail "the program ended after SC_SCREENSAVE / SC_MONITORPOWER"
saverWindow > /dev/null || fail "the window went away after SC_SCREENSAVE / SC_MONITORPOWER"
second="$work/run/snap_${width}_x_${height}_4.png"
pressKey p
waitFor 30 snapshotComplete "$second" || fail "after the system commands P wrote no complete $second"
python3 "$here/check_snapshot.py" "$second" "$width" "$height" > "$work/check2.txt" || fail "$(cat "$work/check2.txt")"
pass "SC_SCREENSAVE and SC_MONITORPOWER swallowed ($answer); P still writes $(basename "$second")"

# Escape ends the program with exit code 0.
endByEscape ""
saverWindow > /dev/null && fail "a Zintara window is still shown after Escape"
pass "Escape: the program ended with exit code 0"

# The JPEG and PNG libraries report errors and warnings on standard error.
[ ! -s "$work/saver.err" ] || fail "the program wrote to standard error"
pass "nothing on standard error: the streams decoded and the snapshots were written without a library message"

# A scaled display: 144 DPI (150 %), as the display settings' scaling sets it. The full-screen
# window and its snapshot have the desktop's real size. Wine reads the DPI when its session
# starts, so the session is ended after each change; the DPI is 96 again afterwards, however the
# test ends.
setDpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null 2>&1 || return 1
  wineserver -k 2> /dev/null || true
  wineserver -w
}
trap 'setDpi 96 || true; cleanup' EXIT
setDpi 144 || fail "could not set LogPixels to 144"
mkdir "$work/scaled"
(cd "$work/scaled" && exec wine "$scr" > "$work/saver.out" 2> "$work/saver.err") &
saverPid=$!
waitFor 60 saverWindow || fail "at 144 DPI no window named Zintara appeared"
checkFullscreen "at 144 DPI"
dpi=$(cd "$work/run" && wine "$probe" dpi 2> /dev/null | tr -d '\r')
[ "$dpi" = "dpi 144 awareness 2" ] || fail "at 144 DPI the window reports '$dpi', expected dpi 144, per-monitor aware"
scaled="$work/scaled/snap_${width}_x_${height}_1.png"
pressKey p
waitFor 30 snapshotComplete "$scaled" || fail "at 144 DPI P wrote no complete $(basename "$scaled"): $(ls "$work/scaled")"
python3 "$here/check_snapshot.py" "$scaled" "$width" "$height" > "$work/check3.txt" || fail "$(cat "$work/check3.txt")"
endByEscape "at 144 DPI: "
pass "at 144 DPI: window $dpi, full screen and $(basename "$scaled") ${width}x${height}"

echo "win32 e2e: $passed passed, 0 failed"
