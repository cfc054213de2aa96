#!/usr/bin/python3
"""Writes the payloads of the four segments that the logo stream carries ahead of its frame.

Usage: logo_markers.py OUT_DIR
Writes OUT_DIR/exif.bin (APP1), app13.bin, xmp.bin (APP1) and adobe.bin (APP14); each
payload has exactly the length the logo stream is known for, so that a decoder meets the
same skips on every build.
"""

import struct
import sys
from pathlib import Path

EXIF_LENGTH = 1567
APP13_LENGTH = 2610
XMP_LENGTH = 4678
ADOBE_LENGTH = 12

WIDTH, HEIGHT = 512, 32
DESCRIPTION = "Zintara logo"
SOFTWARE = "Zintara asset builder"

ASCII, SHORT, LONG, RATIONAL, UNDEFINED = 2, 3, 4, 5, 7
TYPE_SIZES = {ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, UNDEFINED: 1}


def exact_length(name, payload, length):
    if len(payload) != length:
        raise SystemExit(f"{name}: {len(payload)} bytes, expected {length}")
    return payload


def tiff_value(kind, value):
    if kind == ASCII:
        return value.encode("ascii") + b"\0"
    if kind == SHORT:
        return struct.pack(">H", value)
    if kind == LONG:
        return struct.pack(">I", value)
    if kind == RATIONAL:
        return struct.pack(">II", *value)
    return value


def ifd(entries, start, next_ifd=0):
    """One big-endian IFD placed at offset start of the TIFF data: its table, then the values that do not fit in four bytes."""
    table_size = 2 + 12 * len(entries) + 4
    table = struct.pack(">H", len(entries))
    extra = b""
    for tag, kind, value in sorted(entries, key=lambda entry: entry[0]):
        data = tiff_value(kind, value)
        count = len(data) // TYPE_SIZES[kind]
        if len(data) <= 4:
            field = data.ljust(4, b"\0")
        else:
            # Each value starts on a word boundary; the last may end on an odd byte.
            extra += b"\0" * (len(extra) % 2)
            field = struct.pack(">I", start + table_size + len(extra))
            extra += data
        table += struct.pack(">HHI", tag, kind, count) + field
    return table + struct.pack(">I", next_ifd) + extra


def exif_payload():
    header = b"MM\0\x2a" + struct.pack(">I", 8)
    ifd0_entries = [
        (0x010E, ASCII, DESCRIPTION),
        (0x0112, SHORT, 1),
        (0x011A, RATIONAL, (72, 1)),
        (0x011B, RATIONAL, (72, 1)),
        (0x0128, SHORT, 2),
        (0x0131, ASCII, SOFTWARE),
        (0x0213, SHORT, 1),
        (0x8769, LONG, 0),
    ]
    exif_entries = [
        (0x9000, UNDEFINED, b"0232"),
        (0x9101, UNDEFINED, b"\1\2\3\0"),
        (0xA000, UNDEFINED, b"0100"),
        (0xA001, SHORT, 1),
        (0xA002, LONG, WIDTH),
        (0xA003, LONG, HEIGHT),
    ]
    ifd0_size = len(ifd(ifd0_entries, 8))
    exif_start = 8 + ifd0_size
    ifd0_entries[-1] = (0x8769, LONG, exif_start)
    body = header + ifd(ifd0_entries, 8)
    payload = b"Exif\0\0" + body + ifd(exif_entries, exif_start)
    # Zeros after the last IFD fill the segment up to its fixed length; nothing points at them.
    return exact_length("Exif APP1", payload.ljust(EXIF_LENGTH, b"\0"), EXIF_LENGTH)


def iptc_dataset(record, number, data):
    return struct.pack(">BBBH", 0x1C, record, number, len(data)) + data


def photoshop_resource(resource_id, data):
    block = b"8BIM" + struct.pack(">H", resource_id) + b"\0\0" + struct.pack(">I", len(data)) + data
    return block + b"\0" * (len(data) % 2)


def app13_payload():
    resolution = struct.pack(">IHHIHH", 72 << 16, 1, 1, 72 << 16, 1, 1)
    iptc = (
        iptc_dataset(1, 90, b"\x1b%G")
        + iptc_dataset(2, 0, struct.pack(">H", 4))
        + iptc_dataset(2, 5, b"Zintara")
        + iptc_dataset(2, 120, DESCRIPTION.encode("ascii"))
    )
    head = b"Photoshop 3.0\0" + photoshop_resource(0x03ED, resolution)
    # The IPTC block's data is padded with zeros, as image editors leave room to grow.
    room = APP13_LENGTH - len(head) - len(photoshop_resource(0x0404, b""))
    payload = head + photoshop_resource(0x0404, iptc.ljust(room, b"\0"))
    return exact_length("APP13", payload, APP13_LENGTH)


def xmp_payload():
    namespace = b"http://ns.adobe.com/xap/1.0/\0"
    packet_start = '<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>\n'.encode("utf-8")
    body = (
        '<x:xmpmeta xmlns:x="adobe:ns:meta/">\n'
        ' <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">\n'
        '  <rdf:Description rdf:about=""\n'
        '    xmlns:dc="http://purl.org/dc/elements/1.1/"\n'
        '    xmlns:xmp="http://ns.adobe.com/xap/1.0/">\n'
        f'   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">{DESCRIPTION}</rdf:li></rdf:Alt></dc:title>\n'
        '   <dc:format>image/jpeg</dc:format>\n'
        f"   <xmp:CreatorTool>{SOFTWARE}</xmp:CreatorTool>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
    ).encode("ascii")
    packet_end = b'<?xpacket end="w"?>'
    # Whitespace padding lets an editor grow the packet in place; here it makes the length exact.
    room = XMP_LENGTH - len(namespace) - len(packet_start) - len(body) - len(packet_end)
    line = b" " * 99 + b"\n"
    padding = (line * (room // len(line)) + b" " * (room % len(line)))
    payload = namespace + packet_start + body + padding + packet_end
    return exact_length("XMP APP1", payload, XMP_LENGTH)


def adobe_payload():
    # Version 100, no flags, transform 0: the samples are stored as they are.
    payload = b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0)
    return exact_length("Adobe APP14", payload, ADOBE_LENGTH)


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out_dir = Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "exif.bin").write_bytes(exif_payload())
    (out_dir / "app13.bin").write_bytes(app13_payload())
    (out_dir / "xmp.bin").write_bytes(xmp_payload())
    (out_dir / "adobe.bin").write_bytes(adobe_payload())


if __name__ == "__main__":
    main()
