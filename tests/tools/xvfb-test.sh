#!/usr/bin/env bash
# tools/xvfb.sh, the private X server of the shell scripts: servers started
# at the same moment each get a display of their own that accepts clients,
# no later program inherits the file the display number came through,
# stopXvfb ends the server, and a server that cannot start is reported with
# its own message and leaves nothing behind.
#   xvfb-test.sh SOURCE_DIR
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=1
}

# One script's life with the helper; writes "DISPLAY PID FDS-OF-A-CHILD" to $1,
# then whether the display still answers after stopXvfb, to $1.after.
oneScript() {
  (
    . "$root/tools/xvfb.sh"
    startXvfb 320x240 -noreset || exit 1
    xdpyinfo > /dev/null 2>&1 || exit 1
    pipes=$(sh -c 'ls -l /proc/$$/fd' | grep -c "$xvfbDir" || true)
    pid=$xvfbPid
    echo "$DISPLAY $pid $pipes" > "$1"
    stopXvfb
    if kill -0 "$pid" 2> /dev/null; then echo "running" > "$1.after"; else echo "ended" > "$1.after"; fi
  )
}

for i in 1 2 3 4; do oneScript "$work/script$i" & done
wait
displays=()
for i in 1 2 3 4; do
  if [ ! -s "$work/script$i" ]; then
    fail "script $i got no server that accepts clients"
    continue
  fi
  read -r display pid pipes < "$work/script$i"
  displays+=("$display")
  [ "$pipes" = 0 ] || fail "a program started on $display holds the display-number file ($pipes descriptors)"
  [ "$(cat "$work/script$i.after")" = ended ] || fail "stopXvfb left the server on $display (pid $pid) running"
done
if [ "$(printf '%s\n' "${displays[@]}" | sort -u | wc -l)" -ne "${#displays[@]}" ]; then
  fail "servers started at once share a display: ${displays[*]}"
fi

# A server that cannot start; its folder for the number and the log is made in
# an empty one.
status=0
mkdir "$work/tmp"
(
  export TMPDIR=$work/tmp
  . "$root/tools/xvfb.sh"
  startXvfb 320x240 -no-such-option
  echo "returned $? with pid '$xvfbPid' and folder '$xvfbDir'"
) > "$work/bad.out" 2> "$work/bad.err" || status=$?
grep -q "returned 1 with pid '' and folder ''" "$work/bad.out" ||
  fail "a server that cannot start: $(cat "$work/bad.out") (status $status)"
[ -z "$(ls -A "$work/tmp")" ] || fail "a server that cannot start leaves $(ls "$work/tmp")"
grep -q "Unrecognized option: -no-such-option" "$work/bad.err" ||
  fail "the server's own message is not reported: $(head -n 3 "$work/bad.err")"

[ "$failures" = 0 ] && echo "tools/xvfb.sh: all checks passed"
exit "$failures"
