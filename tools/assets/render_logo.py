#!/usr/bin/python3
"""Renders the logo's lettering: "Zintara" in light grey on black, 512x32, as a PGM.

Usage: render_logo.py FONT.ttf OUT.pgm
"""

import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 512, 32
TEXT = "Zintara"
GREY = 240
FONT_SIZE = 26
# Extra space between letters, in pixels: widely set capitals read better as a faint strip.
TRACKING = 8


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    # The basic layout engine, so that an installed or missing text-shaping library changes nothing.
    font = ImageFont.truetype(sys.argv[1], FONT_SIZE, layout_engine=ImageFont.Layout.BASIC)
    advances = [font.getlength(letter) for letter in TEXT]
    text_width = sum(advances) + TRACKING * (len(TEXT) - 1)
    # Centre the ink, not the font's line box, so the lettering sits in the middle of the strip.
    top, bottom = font.getbbox(TEXT, anchor="ls")[1::2]
    baseline = (HEIGHT - (bottom - top)) / 2 - top
    picture = Image.new("L", (WIDTH, HEIGHT), 0)
    draw = ImageDraw.Draw(picture)
    x = (WIDTH - text_width) / 2
    for letter, advance in zip(TEXT, advances):
        draw.text((round(x), round(baseline)), letter, fill=GREY, font=font, anchor="ls")
        x += advance + TRACKING
    picture.save(sys.argv[2])


if __name__ == "__main__":
    main()
