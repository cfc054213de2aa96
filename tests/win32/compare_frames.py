#!/usr/bin/env python3
"""Compares a frame rendered under Wine with its Linux reference:
compare_frames.py ACTUAL.png REFERENCE.png

Both are 8-bit RGBA or RGB PNG files of one size. Under Wine the host's 32-bit
Mesa draws, whose clip and polygon edges may round a few pixels differently
from the 64-bit one; blending may round by 2. Passes when no channel differs
by more than 8 and at most one pixel in a thousand differs by more than 2.
"""
import struct
import sys

from check_snapshot import decode_rows, read_chunks

EDGE_LIMIT = 8
TOLERANCE = 2


def load(path):
    """(width, height, bytes a pixel, rows top first) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        chunks = read_chunks(f.read())
    width, height, depth, colour = struct.unpack(">IIBB", chunks[0][1][:10])
    if depth != 8 or colour not in (2, 6):
        sys.exit("FAIL: %s is not 8-bit RGB or RGBA" % path)
    step = 4 if colour == 6 else 3
    return width, height, step, decode_rows(chunks, width, height, step)


def main():
    actual, reference = load(sys.argv[1]), load(sys.argv[2])
    if actual[:2] != reference[:2]:
        sys.exit("FAIL: sizes %r and %r" % (actual[:2], reference[:2]))
    width, height = actual[:2]
    beyond, worst = 0, 0
    for y in range(height):
        for x in range(width):
            a = actual[3][y][x * actual[2]:x * actual[2] + 3]
            r = reference[3][y][x * reference[2]:x * reference[2] + 3]
            difference = max(abs(a[c] - r[c]) for c in range(3))
            worst = max(worst, difference)
            if difference > TOLERANCE:
                beyond += 1
    print("%d of %d pixels differ by more than %d, largest difference %d" %
          (beyond, width * height, TOLERANCE, worst))
    if worst > EDGE_LIMIT or beyond * 1000 > width * height:
        sys.exit("FAIL: the frame is not the reference frame")


if __name__ == "__main__":
    main()
