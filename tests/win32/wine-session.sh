# Sourced by the Windows tests: a private Xvfb and a 32-bit Wine prefix made
# on first use and reused. The sourcing script sets $work and WINEPREFIX and
# defines fail().
export WINEARCH=win32 WINEDEBUG=-all
# Wine wants an absolute prefix; the work folder is used from other folders.
export WINEPREFIX=$(realpath -m "$WINEPREFIX")
work=$(realpath -m "$work")
# No mono or gecko installers while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"

# Ends what is left of this prefix's Wine session (its desktop process), then
# the X server.
stopWineSession() {
  if [ -n "$xvfbPid" ]; then wineserver -k 2> /dev/null || true; fi
  stopXvfb
}

# Retries a command every 0.1 s for up to $1 seconds.
waitFor() {
  local tenths=$(($1 * 10))
  shift
  while ! "$@" > /dev/null 2>&1; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
  done
}

# startWineSession WIDTH HEIGHT: the X server on a free display, then the prefix.
startWineSession() {
  startXvfb "$1x$2" -noreset 2> "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  [ -f "$WINEPREFIX/.zintara-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i > "$work/wineboot.log" 2>&1 || fail "wineboot could not make $WINEPREFIX: $(tail -n 5 "$work/wineboot.log")"
  # Unmanaged windows: without a window manager, destroying a managed
  # window stalls for two seconds.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >> "$work/wineboot.log" 2>&1 ||
    fail "could not set Managed=N"
  wineserver -w
  touch "$WINEPREFIX/.zintara-ready"
}
