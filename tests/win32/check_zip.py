#!/usr/bin/python3
"""The Windows zip holds exactly the named files in its one top folder, the program among them
stripped of its debugging sections.

Usage: check_zip.py ZIP TOP_FOLDER FILE...
"""

import sys
import zipfile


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
    if not program.startswith(b"MZ"):
        raise SystemExit("FAIL: zintara.scr in the zip is not a Windows program")
    if b".debug_info" in program:
        raise SystemExit("FAIL: zintara.scr in the zip still carries its debugging sections")
    print(f"ok - {path}: {', '.join(names)}; zintara.scr {len(program)} bytes")


if __name__ == "__main__":
    main()
