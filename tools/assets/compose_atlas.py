#!/usr/bin/python3
"""Composes the 1024x1024 photo atlas and its alpha mask from the photos named in photos.tsv.

Usage: compose_atlas.py PHOTO_ROOT OUT_DIR
Writes OUT_DIR/atlas_rgb.ppm and OUT_DIR/atlas_mask.pgm, ready for cjpeg.
"""

import hashlib
import sys
from pathlib import Path

import numpy as np
from PIL import Image

import photo_table

ATLAS_SIZE = 1024
# Black frame round every cut-out, in the mask so that linear filtering at a tile's edge never
# picks up its neighbour's mask, and in the colour picture so that JPEG ringing from the photos
# stays out of the four black columns between tiles 12 and 13.
MARGIN = 3
# Width of the soft edge in pixels.
SOFT = 4.0
# How deep the notches between petals reach, as a fraction of the radius.
PETAL_DEPTH = 0.3


def cover_crop(photo, width, height):
    """Scales the photo to cover width x height and cuts the centre out of it."""
    scale = max(width / photo.width, height / photo.height)
    box_w = width / scale
    box_h = height / scale
    left = (photo.width - box_w) / 2
    top = (photo.height - box_h) / 2
    return photo.resize((width, height), Image.LANCZOS, box=(left, top, left + box_w, top + box_h))


def implicit_distance(field):
    """Distance in pixels to the zero line of a smooth implicit field, from its value and gradient."""
    gy, gx = np.gradient(field)
    return field / np.maximum(np.hypot(gx, gy), 1e-9)


def shape_distance(shape, width, height):
    """Signed distance (negative inside) from each pixel centre of a tile to the edge of its cut-out."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
    x = xs + 0.5 - width / 2
    y = ys + 0.5 - height / 2
    a = width / 2 - MARGIN - SOFT / 2
    b = height / 2 - MARGIN - SOFT / 2
    if shape in ("circle", "ellipse"):
        if shape == "circle":
            a = b = min(a, b)
        return implicit_distance(np.hypot(x / a, y / b) - 1)
    if shape == "squircle":
        return implicit_distance(((x / a) ** 4 + (y / b) ** 4) ** 0.25 - 1)
    if shape == "roundrect":
        radius = 0.22 * min(width, height)
        qx = np.abs(x) - (a - radius)
        qy = np.abs(y) - (b - radius)
        outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
        return outside + np.minimum(np.maximum(qx, qy), 0) - radius
    if shape.startswith("petals"):
        count = int(shape[len("petals"):])
        radius = min(a, b)
        # Angle from straight up, so that one petal points to the tile's top edge.
        theta = np.arctan2(x, -y)
        edge = radius * (1 - PETAL_DEPTH + PETAL_DEPTH * np.sqrt(np.abs(np.cos(count * theta / 2))))
        return implicit_distance(np.hypot(x, y) / edge - 1)
    raise SystemExit(f"unknown cut-out shape {shape!r}")


def soft_alpha(distance):
    """White inside, black outside, with a smooth ramp SOFT pixels wide across the edge."""
    t = np.clip(0.5 - distance / SOFT, 0.0, 1.0)
    return t * t * (3 - 2 * t)


def load_photo(root, tile):
    path = Path(root) / tile.file
    data = path.read_bytes()
    digest = hashlib.sha256(data).hexdigest()
    if digest != tile.sha256:
        raise SystemExit(f"{path}: sha256 {digest}, expected {tile.sha256}; the atlas would differ")
    return Image.open(path).convert("RGB")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    root, out_dir = sys.argv[1], Path(sys.argv[2])
    rgb = np.zeros((ATLAS_SIZE, ATLAS_SIZE, 3), np.uint8)
    mask = np.zeros((ATLAS_SIZE, ATLAS_SIZE), np.float64)
    for tile in photo_table.read_tiles():
        picture = cover_crop(load_photo(root, tile), tile.w, tile.h)
        framed = np.zeros((tile.h, tile.w, 3), np.uint8)
        framed[MARGIN:-MARGIN, MARGIN:-MARGIN] = np.asarray(picture)[MARGIN:-MARGIN, MARGIN:-MARGIN]
        rgb[tile.y:tile.y + tile.h, tile.x:tile.x + tile.w] = framed
        mask[tile.y:tile.y + tile.h, tile.x:tile.x + tile.w] = soft_alpha(shape_distance(tile.shape, tile.w, tile.h))
    out_dir.mkdir(parents=True, exist_ok=True)
    Image.fromarray(rgb, "RGB").save(out_dir / "atlas_rgb.ppm")
    Image.fromarray(np.rint(mask * 255).astype(np.uint8), "L").save(out_dir / "atlas_mask.pgm")


if __name__ == "__main__":
    main()
