#!/usr/bin/python3
"""The program's manifest, as the loader reads it back from the built program, declares per-monitor
DPI awareness (PerMonitorV2, falling back to PerMonitor; dpiAware true/pm for the systems that read
only that), the Windows versions it was made for, from Vista to 10 and 11, and no elevation.

Usage: check_manifest.py MANIFEST_FILE
"""

import sys
import xml.etree.ElementTree as ElementTree

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}


def fail(message):
    raise SystemExit(f"FAIL: manifest: {message}")


def one(root, path):
    found = root.findall(path)
    if len(found) != 1:
        fail(f"{len(found)} elements {path}, expected one")
    return found[0]


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    try:
        root = ElementTree.parse(sys.argv[1]).getroot()
    except ElementTree.ParseError as error:
        fail(f"not well-formed XML: {error}")
    if root.tag != f"{ASM_V1}assembly" or root.get("manifestVersion") != "1.0":
        fail(f"root is {root.tag} version {root.get('manifestVersion')}, expected an assembly of version 1.0")

    settings = f"{ASM_V3}application/{ASM_V3}windowsSettings/"
    # The loader reads dpiAwareness as a list tried in order, case-insensitively.
    awareness = [part.strip().lower() for part in (one(root, settings + f"{SETTINGS_2016}dpiAwareness").text or "").split(",")]
    if awareness != ["permonitorv2", "permonitor"]:
        fail(f"dpiAwareness is {awareness}, expected PerMonitorV2, PerMonitor")
    aware = (one(root, settings + f"{SETTINGS_2005}dpiAware").text or "").strip().lower()
    if aware != "true/pm":
        fail(f"dpiAware is {aware!r}, expected true/pm")

    ids = [element.get("Id", "").lower() for element in root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/{COMPATIBILITY}supportedOS")]
    if sorted(ids) != sorted(SUPPORTED_OS):
        fail(f"supportedOS {ids}, expected {sorted(SUPPORTED_OS)}")

    level = one(root, f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/{ASM_V3}requestedExecutionLevel")
    if level.get("level") != "asInvoker" or level.get("uiAccess") != "false":
        fail(f"requestedExecutionLevel {level.attrib}, expected asInvoker without uiAccess")

    systems = ", ".join(SUPPORTED_OS[i] for i in ids)
    print(f"dpiAwareness {', '.join(awareness)}; dpiAware {aware}; supportedOS {systems}; asInvoker")


if __name__ == "__main__":
    main()
