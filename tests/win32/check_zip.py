#!/usr/bin/python3
"""The Windows zip holds exactly the named files in its one top folder, the program among them
stripped of its debugging sections, and each .txt file with Windows' line ends (CRLF, no bare
LF or CR), the README's first line naming the zip's version.

Usage: check_zip.py ZIP TOP_FOLDER FILE...
"""

import sys
import zipfile

CRLF = b"\r\n"


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    path, top, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    with zipfile.ZipFile(path) as archive:
        files = sorted(info.filename for info in archive.infolist() if not info.is_dir())
        expected = sorted(f"{top}/{name}" for name in names)
        if files != expected:
            raise SystemExit(f"FAIL: {path} holds {files}, expected {expected}")
        program = archive.read(f"{top}/zintara.scr")
        texts = {name: archive.read(f"{top}/{name}") for name in names if name.endswith(".txt")}
    if not program.startswith(b"MZ"):
        raise SystemExit("FAIL: zintara.scr in the zip is not a Windows program")
    if b".debug_info" in program:
        raise SystemExit("FAIL: zintara.scr in the zip still carries its debugging sections")
    for name, text in texts.items():
        lines = text.count(CRLF)
        if lines == 0 or text.count(b"\n") != lines or text.count(b"\r") != lines:
            raise SystemExit(f"FAIL: {name} in the zip does not have CRLF line ends throughout")
        if not text.endswith(CRLF):
            raise SystemExit(f"FAIL: {name} in the zip does not end with a line end")
    version = top.split("-")[1] if top.count("-") >= 2 else None
    readme = texts.get("README.txt", b"").split(CRLF)[0].decode("utf-8", "replace")
    if "README.txt" in texts and (version is None or f"Zintara {version}:" not in readme):
        raise SystemExit(f"FAIL: README.txt's first line does not name version {version}: {readme}")
    counts = ", ".join(f"{name} {text.count(CRLF)} CRLF lines" for name, text in texts.items())
    print(f"ok - {path}: {', '.join(names)}; zintara.scr {len(program)} bytes; {counts}")


if __name__ == "__main__":
    main()
