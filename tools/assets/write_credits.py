#!/usr/bin/python3
"""Writes the credits from photos.tsv and versions.tsv, so that they always name exactly the
photos that the atlas holds: OUT.md, the Linux package's and the developers' table, with each
photo's file and where its licence is stated, and OUT.txt, the Windows zip's prose for the person
who unpacked it.

Usage: write_credits.py OUT.md OUT.txt
"""

import sys
import textwrap
from pathlib import Path

import photo_table

LICENCES = {
    "public domain": "public domain",
    "CC0": "[CC0 1.0](https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC0-1.0": "[CC0 1.0](https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC-BY-2.0": "[CC BY 2.0](https://creativecommons.org/licenses/by/2.0/)",
    "CC-BY-4.0": "[CC BY 4.0](https://creativecommons.org/licenses/by/4.0/)",
}


# The licences as a reader of the zip meets them: a name and, for the Creative Commons ones, the
# address of the licence's text.
PROSE_LICENCES = {
    "public domain": "public domain",
    "CC0": "Creative Commons CC0 1.0, no rights reserved (https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC0-1.0": "Creative Commons CC0 1.0, no rights reserved (https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC-BY-2.0": "Creative Commons Attribution 2.0 (https://creativecommons.org/licenses/by/2.0/)",
    "CC-BY-4.0": "Creative Commons Attribution 4.0 (https://creativecommons.org/licenses/by/4.0/)",
}

WIDTH = 72


def package_versions():
    versions = {}
    for line in Path(__file__).with_name("versions.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            _, package, version = line.split("\t")
            versions[package] = version
    return versions


def paragraph(text, indent="", hanging=""):
    return textwrap.wrap(text, WIDTH, initial_indent=indent, subsequent_indent=indent + hanging,
                         break_long_words=False, break_on_hyphens=False)


def heading(title):
    return [title, "-" * len(title), ""]


def prose(tiles, versions):
    """The credits for a reader of the Windows zip, in plain text lines."""
    lines = ["Zintara: where its pictures come from", "=" * 37, ""]
    lines += paragraph(
        "Everything Zintara shows is made of fifteen photos. Each is cropped and scaled to one "
        "tile of the screen saver's picture, seen through a soft-edged cut-out, then turned and "
        "mirrored round the screen. The photos are their makers' work, not the screen saver's: "
        "they published them under the licences named below, which allow them to be shown and "
        "changed in this way. Zintara took them from the Debian 12 (\"bookworm\") packages "
        "named with each, which state each photo's licence.")
    lines.append("")
    lines += heading("The photos")
    for tile in tiles:
        lines += paragraph(f"{tile.title}, by {tile.author}: {PROSE_LICENCES[tile.licence]}.", hanging="    ")
        lines += paragraph(f"From the package {tile.package} {versions[tile.package]}.", "    ")
        lines.append("")
    lines += heading("The lettering")
    lines += paragraph(
        "The word Zintara in the logo is set in DejaVu Sans Bold, from the package "
        f"fonts-dejavu-core {versions['fonts-dejavu-core']}. The DejaVu fonts are under the "
        "Bitstream Vera fonts licence; the DejaVu changes to them are in the public domain.")
    lines.append("")
    lines += heading("The icon")
    lines += paragraph(
        "The icon is a frame of the kaleidoscope itself, so it shows the photos above, cropped, "
        "scaled and mirrored.")
    lines.append("")
    lines += heading("The program")
    lines += paragraph("The screen saver itself is under the MIT licence, in LICENSE.txt.")
    lines.append("")
    return lines


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    versions = package_versions()
    lines = [
        "# Credits for the shipped pictures",
        "",
        "The photo atlas (`atlas_rgb.jpg`, with its alpha mask `atlas_mask.jpg`) holds fifteen photos,",
        "each cropped and scaled to its tile (scaled to cover the tile, centre cut out) and shown through",
        "a soft-edged cut-out of the mask. The photos come from Debian bookworm packages; each one's",
        "licence is stated in the file named in the last column, inside that package.",
        "`tools/assets/build-assets.sh` rebuilds all three pictures and the icon from them.",
        "",
        "| tile | photo | photographer | licence | source package and file | licence stated in | changes |",
        "|---|---|---|---|---|---|---|",
    ]
    for tile in photo_table.read_tiles():
        package = f"{tile.package} {versions[tile.package]}"
        lines.append(
            f"| {tile.tile} | {tile.title} | {tile.author} | {LICENCES[tile.licence]} | "
            f"{package}: `{tile.file}` | {tile.licence_where} | cropped and scaled |"
        )
    lines += [
        "",
        "## Logo lettering",
        "",
        "The lettering of `logo_mask.jpg` is set in DejaVu Sans Bold",
        f"(fonts-dejavu-core {versions['fonts-dejavu-core']}: `usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf`).",
        "The DejaVu fonts are under the Bitstream Vera fonts licence, with the DejaVu changes in the",
        "public domain (`usr/share/doc/fonts-dejavu-core/copyright`).",
        "",
        "## Icons",
        "",
        "`zintara.ico` and the desktop icons `icons/zintara-N.png` are made by `tools/assets/make_icon.py`",
        "from the README picture `docs/zintara.png`, a frame of the kaleidoscope: they show the photos",
        "above, cropped, scaled and mirrored.",
        "",
    ]
    Path(sys.argv[1]).write_text("\n".join(lines), encoding="utf-8")
    Path(sys.argv[2]).write_text("\n".join(prose(photo_table.read_tiles(), versions)), encoding="utf-8")


if __name__ == "__main__":
    main()
