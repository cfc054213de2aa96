#!/usr/bin/env python3
"""Checks one snapshot of the saver: check_snapshot.py FILE WIDTH HEIGHT

The chunks must be IHDR, tEXt Title (the file's own name), tEXt Author,
zTXt Description, IDAT..., IEND; the header 8-bit RGB, not interlaced. The
picture must show decoded photos (not black, many distinct colours) and the
logo strip's lettering where the camera puts it, near the bottom right.
Prints what it found; exits 1 on the first failed check.
"""
import os
import struct
import sys
import zlib

# The logo strip: world x 3..7, y -5.125..-4.875 at z 0, seen from z 5.5 with
# a 90 degree vertical field of view, so world y 5.5 is the top edge.
LOGO_X = (3.0, 7.0)
LOGO_Y = (-5.125, -4.875)
EYE_DISTANCE = 5.5


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    chunks = []
    at = 8
    while at < len(data):
        if at + 8 > len(data):
            fail("truncated chunk header at byte %d" % at)
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = data[at + 8 + length:at + 12 + length]
        if len(body) != length or len(crc) != 4:
            fail("truncated %s chunk" % kind.decode("latin-1"))
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            fail("bad CRC in %s" % kind.decode("latin-1"))
        chunks.append((kind.decode("latin-1"), body))
        at += 12 + length
    return chunks


def check_layout(chunks, name, width, height):
    kinds = [kind for kind, _ in chunks]
    squeezed = [k for i, k in enumerate(kinds) if k != "IDAT" or kinds[i - 1] != "IDAT"]
    print("chunks: " + " ".join(squeezed))
    if squeezed != ["IHDR", "tEXt", "tEXt", "zTXt", "IDAT", "IEND"]:
        fail("chunk order")
    w, h, depth, colour, method, filt, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (w, h, depth, colour, method, filt, interlace) != (width, height, 8, 2, 0, 0, 0):
        fail("header %r" % ((w, h, depth, colour, method, filt, interlace),))
    texts = []
    for kind, body in chunks[1:4]:
        key, _, rest = body.partition(b"\0")
        if kind == "zTXt":
            if rest[:1] != b"\0":
                fail("zTXt compression method %r" % rest[:1])
            rest = zlib.decompress(rest[1:])
        texts.append((key.decode("latin-1"), rest.decode("latin-1")))
    print("texts: %r" % texts)
    expected = [("Title", name), ("Author", "Orvandel"), ("Description", "Kaleidoscope Snapshot")]
    if texts != expected:
        fail("texts, expected %r" % expected)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_rows(chunks, width, height, step=3):
    """The picture's rows, top first, of `step` bytes a pixel (3 RGB, 4 RGBA)."""
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == "IDAT"))
    stride = width * step
    if len(raw) != height * (stride + 1):
        fail("image data of %d bytes" % len(raw))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(step, stride):
                row[i] = (row[i] + row[i - step]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = row[i - step] if i >= step else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - step] if i >= step else 0
                upper_left = previous[i - step] if i >= step else 0
                row[i] = (row[i] + paeth(left, previous[i], upper_left)) & 0xFF
        elif kind != 0:
            fail("filter type %d in row %d" % (kind, y))
        rows.append(row)
        previous = row
    return rows


def check_photos(rows, width, height):
    colours = set()
    lit = 0
    for row in rows:
        for x in range(width):
            pixel = bytes(row[3 * x:3 * x + 3])
            colours.add(pixel)
            if max(pixel) > 16:
                lit += 1
    print("lit pixels: %d of %d, distinct colours: %d" % (lit, width * height, len(colours)))
    # Untextured quads would give a few hundred blended colours at most;
    # photos give tens of thousands, even when the sprites are small.
    if lit < width * height // 100:
        fail("the picture is (nearly) black")
    if len(colours) < 2000:
        fail("too few colours for decoded photos")


def check_logo(rows, width, height):
    aspect = width / height
    to_column = lambda wx: int((1 + wx / (EYE_DISTANCE * aspect)) / 2 * width)
    # Rows are stored top first; world y grows upwards.
    to_row = lambda wy: int((1 - wy / EYE_DISTANCE) / 2 * height)
    left, right = to_column(LOGO_X[0]), to_column(LOGO_X[1])
    top, bottom = to_row(LOGO_Y[1]), to_row(LOGO_Y[0])
    # Over black the strip is (p, p, 1 - p) at a tenth of the mask's alpha:
    # red equals green and red + blue stays faint. Lettering means both such
    # lit pixels and black gaps between the letters.
    letters = gaps = 0
    for y in range(top + 1, bottom):
        row = rows[y]
        for x in range(left + 1, right):
            r, g, b = row[3 * x:3 * x + 3]
            if abs(r - g) <= 2 and 8 <= r + b <= 40:
                letters += 1
            elif max(r, g, b) <= 3:
                gaps += 1
    area = (right - left - 1) * (bottom - top - 1)
    print("logo strip %d..%d x %d..%d: %d lettering pixels, %d gaps of %d" %
          (left, right, top, bottom, letters, gaps, area))
    if letters < area // 50 or gaps < area // 50:
        fail("no logo lettering near the bottom right")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, "rb") as f:
        chunks = read_chunks(f.read())
    check_layout(chunks, os.path.basename(path), width, height)
    rows = decode_rows(chunks, width, height)
    check_photos(rows, width, height)
    check_logo(rows, width, height)
    print("OK " + path)


if __name__ == "__main__":
    main()
