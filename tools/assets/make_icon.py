#!/usr/bin/python3
"""Draws the program's icon, a small kaleidoscope rosette, and writes it as a Windows icon file
with a 32x32 and a 16x16 image of 16 colours each.

Usage: make_icon.py OUT.ico
"""

import math
import struct
import sys

# The standard 16-colour palette, so the icon looks the same on any display depth.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, RED, YELLOW, BLUE, MAGENTA, CYAN, WHITE = 0, 4, 8, 9, 11, 12, 13, 14, 15
SIZES = (32, 16)
SUPERSAMPLE = 8


def lobes(theta, count, depth, turn=0.0):
    """Radius factor of a rosette with count rounded lobes, as in the atlas's petal cut-outs."""
    return 1 - depth + depth * math.sqrt(abs(math.cos(count * (theta - turn) / 2)))


def rosette(x, y):
    """Palette index at a point of the unit disc, or None outside it."""
    r = math.hypot(x, y)
    if r > 1:
        return None
    theta = math.atan2(x, -y)
    if r > 0.9:
        return GREY
    if r < 0.2:
        return WHITE
    if r < 0.5 * lobes(theta, 6, 0.35, math.pi / 6):
        return YELLOW
    if r < 0.86 * lobes(theta, 6, 0.3):
        # Each lobe is split along its axis, one half brighter: the mirrored pairs of a kaleidoscope.
        wedge = int((theta % (2 * math.pi)) / (math.pi / 6))
        return MAGENTA if wedge % 2 == 0 else RED
    return BLUE if int((theta % (2 * math.pi)) / (math.pi / 6)) % 2 == 0 else NAVY


def render(size):
    """Rows of palette indices (None = transparent), top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            samples = []
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / n) / size) * 2 - 1
                    samples.append(rosette(x, y))
            # The most frequent colour wins: averaging would invent colours between the palette's.
            row.append(max(set(samples), key=lambda s: (samples.count(s), -1 if s is None else s)))
        rows.append(row)
    return rows


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def icon_image(size):
    """A 4-bit device-independent bitmap with its AND mask, as an icon file holds it."""
    rows = render(size)
    colours = b""
    mask = b""
    for row in reversed(rows):  # bitmaps are stored bottom row first
        indices = [0 if index is None else index for index in row]
        colours += padded(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2)))
        bits = [1 if index is None else 0 for index in row]
        mask += padded(bytes(sum(bits[i + b] << (7 - b) for b in range(8)) for i in range(0, size, 8)))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colours + mask


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    images = [icon_image(size) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()
