# Sourced by the scripts that need a private X server:
#   . tools/xvfb.sh
#   startXvfb WIDTHxHEIGHT [XVFB_OPTIONS...] || exit 1
#   ...
#   stopXvfb
# startXvfb starts Xvfb on a free display and exports DISPLAY once the server
# accepts clients; Xvfb itself picks the display and writes its number to a
# file (-displayfd) when it is ready, so two scripts starting at once cannot
# take the same number. It gives up after XVFB_START_SECONDS (60: many servers on a loaded machine make it try many numbers) or
# as soon as the server ends, with the server's messages on standard error.
# stopXvfb ends that server by its process id (xvfbPid) and waits for it.

xvfbPid=""
xvfbDir=""

startXvfb() {
  local size=$1
  shift
  xvfbDir=$(mktemp -d)
  # Xvfb alone holds the file it writes its number to (with a newline, in one
  # write); nothing started later inherits it. A pipe read with a timeout
  # could lose a part of the number when the timeout fell inside it.
  : > "$xvfbDir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3> "$xvfbDir/display" > "$xvfbDir/xvfb.log" 2>&1 &
  xvfbPid=$!
  local number="" deadline=$((SECONDS + ${XVFB_START_SECONDS:-60}))
  until [ -n "$number" ]; do
    if ! kill -0 "$xvfbPid" 2> /dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb did not start:" >&2
      tail -n 20 "$xvfbDir/xvfb.log" >&2
      stopXvfb
      return 1
    fi
    sleep 0.1
    # Only a whole line: the file ends with its newline.
    [ -n "$(tail -c 1 "$xvfbDir/display")" ] || number=$(sed -n '/^[0-9][0-9]*$/{p;q}' "$xvfbDir/display")
  done
  export DISPLAY=":$number"
}

stopXvfb() {
  if [ -n "$xvfbPid" ]; then
    kill "$xvfbPid" 2> /dev/null || true
    local tenths=50
    while kill -0 "$xvfbPid" 2> /dev/null && [ "$tenths" -gt 0 ]; do
      sleep 0.1
      tenths=$((tenths - 1))
    done
    kill -KILL "$xvfbPid" 2> /dev/null || true
    wait "$xvfbPid" 2> /dev/null || true
    xvfbPid=""
  fi
  if [ -n "$xvfbDir" ]; then
    rm -rf "$xvfbDir"
    xvfbDir=""
  fi
}
