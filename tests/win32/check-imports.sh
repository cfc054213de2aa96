#!/usr/bin/env bash
# Checks that a built program is a 32-bit Windows GUI program (PE32) that
# imports no DLL beyond the system's own: tests/win32/check-imports.sh FILE
set -euo pipefail
file=$1
dump=$(i686-w64-mingw32-objdump -p "$file")
fail() { echo "FAIL: $file: $*"; exit 1; }
grep -q 'file format pei-i386' <<< "$dump" || fail "not a PE32 i386 image"
grep -Eq '^Subsystem\s+0+2\s' <<< "$dump" || fail "not a Windows GUI program: $(echo "$dump" | grep '^Subsystem')"
dlls=$(echo "$dump" | awk '/DLL Name:/ {print toupper($3)}' | sort -u)
[ -n "$dlls" ] || fail "no imports found"
for dll in $dlls; do
  case "$dll" in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | OPENGL32.DLL | GLU32.DLL | MSVCRT.DLL | ADVAPI32.DLL) ;;
    *) fail "imports $dll, which Windows does not ship" ;;
  esac
done
echo "ok - $(basename "$file"): PE32 GUI program, $(stat -c %s "$file") bytes, imports $(echo $dlls)"
