#!/usr/bin/env bash
# Fails when a binary loads a window system's library (X's or Wayland's),
# directly or through another library: the core, the shared Win32 subset and
# their unit tests need none. The binaries are linked without --as-needed,
# so their NEEDED entries are all they link.
#   check-links-no-x.sh BINARY...
set -euo pipefail
[ "$#" -gt 0 ] || { echo "usage: check-links-no-x.sh BINARY..." >&2; exit 2; }
failures=0
for binary in "$@"; do
  # ldd lists the whole closure; a library it cannot find is a failure too.
  libraries=$(ldd "$binary") || { echo "FAIL: ldd cannot read $binary"; failures=1; continue; }
  if grep -q 'not found' <<<"$libraries"; then
    echo "FAIL: $(basename "$binary") misses libraries:"
    grep 'not found' <<<"$libraries"
    failures=1
  fi
  # Xlib, its extensions and XCB, the GL libraries that bring GLX in,
  # Wayland's client libraries, EGL and xkbcommon.
  x=$(awk '{print $1}' <<<"$libraries" |
    grep -E '^lib(X[A-Za-z0-9]*|xcb[a-z0-9-]*|GLX[a-z_]*|GL|wayland-[a-z]*|EGL[a-z_]*|xkbcommon[a-z-]*)\.so' ||
    true)
  if [ -n "$x" ]; then
    echo "FAIL: $(basename "$binary") loads window-system libraries: $(tr '\n' ' ' <<<"$x")"
    failures=1
  else
    echo "ok: $(basename "$binary")"
  fi
done
exit "$failures"
