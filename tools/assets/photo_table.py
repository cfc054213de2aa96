"""Reads photos.tsv, the one table of the atlas's tiles, their photos and their credits."""

from collections import namedtuple
from pathlib import Path

Tile = namedtuple("Tile", "tile x y w h package file sha256 shape title author licence licence_where")

TABLE = Path(__file__).with_name("photos.tsv")


def read_tiles():
    tiles = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != len(Tile._fields):
            raise SystemExit(f"{TABLE}: expected {len(Tile._fields)} fields in {line!r}")
        tile = Tile(*fields)
        tiles.append(tile._replace(**{name: int(getattr(tile, name)) for name in ("tile", "x", "y", "w", "h")}))
    return tiles
