#!/usr/bin/python3
"""Makes the program's icons from a frame of the kaleidoscope: the rosette round the frame's centre,
cut out of its black background, as a Windows icon file (16, 24, 32, 48 and 256 pixels, 32-bit
colour with alpha) and as PNG files for the desktop's icon theme.

Usage: make_icon.py FRAME.png OUT.ico PNG_DIR
Writes OUT.ico and PNG_DIR/zintara-N.png for N in PNG_SIZES.
"""

import io
import struct
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw

ICO_SIZES = (16, 24, 32, 48, 256)
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Half the side of the square cut round the frame's centre: the rosette of docs/zintara.png with a
# few pixels to spare.
RADIUS = 218
# Round the rosette's edge the black background turns transparent, anything this bright or brighter
# staying opaque; within the inner disc, where the edge never reaches, all is opaque.
OPAQUE_FROM = 48
INNER_RADIUS = 170


def rosette(frame_path):
    """The rosette as an RGBA square: opaque inside, alpha following brightness round the edge."""
    frame = Image.open(frame_path).convert("RGB")
    cx, cy = frame.width // 2, frame.height // 2
    square = frame.crop((cx - RADIUS, cy - RADIUS, cx + RADIUS, cy + RADIUS))
    brightness = square.convert("L").point(lambda v: min(255, v * 255 // OPAQUE_FROM))
    disc = Image.new("L", square.size, 0)
    ImageDraw.Draw(disc).ellipse((0, 0, square.width - 1, square.height - 1), fill=255)
    inner = Image.new("L", square.size, 0)
    margin = RADIUS - INNER_RADIUS
    ImageDraw.Draw(inner).ellipse((margin, margin, square.width - 1 - margin, square.height - 1 - margin), fill=255)
    square.putalpha(ImageChops.lighter(ImageChops.multiply(brightness, disc), inner))
    return square


def scaled(picture, size):
    # Pillow resamples RGBA with premultiplied alpha: the transparent black does not darken the edge.
    return picture.resize((size, size), Image.LANCZOS)


def png_bytes(picture):
    out = io.BytesIO()
    picture.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def bitmap_image(picture):
    """A 32-bit device-independent bitmap with its AND mask, as an icon file holds small images."""
    size = picture.width
    colours = b""
    mask = b""
    mask_row_bytes = ((size + 31) // 32) * 4
    for y in reversed(range(size)):  # bitmaps are stored bottom row first
        row_mask = bytearray(mask_row_bytes)
        for x in range(size):
            r, g, b, a = picture.getpixel((x, y))
            colours += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def icon_file(picture):
    """Small images as bitmaps, which every version of Windows reads; the 256-pixel one as PNG."""
    images = []
    for size in ICO_SIZES:
        image = scaled(picture, size)
        images.append((size, png_bytes(image) if size >= 256 else bitmap_image(image)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in images:
        side = size if size < 256 else 0  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(data for _, data in images)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    picture = rosette(sys.argv[1])
    Path(sys.argv[2]).write_bytes(icon_file(picture))
    png_dir = Path(sys.argv[3])
    png_dir.mkdir(parents=True, exist_ok=True)
    for size in PNG_SIZES:
        (png_dir / f"zintara-{size}.png").write_bytes(png_bytes(scaled(picture, size)))


if __name__ == "__main__":
    main()
