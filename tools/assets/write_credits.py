#!/usr/bin/python3
"""Writes resources/CREDITS.md from photos.tsv and versions.tsv, so the credits always name
exactly the photos that the atlas holds.

Usage: write_credits.py OUT.md
"""

import sys
from pathlib import Path

import photo_table

LICENCES = {
    "public domain": "public domain",
    "CC0": "[CC0 1.0](https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC0-1.0": "[CC0 1.0](https://creativecommons.org/publicdomain/zero/1.0/)",
    "CC-BY-2.0": "[CC BY 2.0](https://creativecommons.org/licenses/by/2.0/)",
    "CC-BY-4.0": "[CC BY 4.0](https://creativecommons.org/licenses/by/4.0/)",
}


def package_versions():
    versions = {}
    for line in Path(__file__).with_name("versions.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            _, package, version = line.split("\t")
            versions[package] = version
    return versions


def main():
    if len(sys.argv) != 2:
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


if __name__ == "__main__":
    main()
