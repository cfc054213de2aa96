#!/usr/bin/env bash
# Makes the fuzzer's seed corpus from the image tests' streams: each seed is
# a colour stream's length (two bytes, little endian), the colour stream and a
# mask stream.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../images/data"
mkdir -p "$here/corpus"
seed() {  # name colour mask
  local size
  size=$(stat -c %s "$data/$2")
  printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))" > "$here/corpus/$1"
  cat "$data/$2" "$data/$3" >> "$here/corpus/$1"
}
seed baseline colour_420.jpg mask.jpg
seed progressive colour_progressive.jpg mask.jpg
seed arithmetic colour_arithmetic.jpg mask_restart.jpg
seed restart colour_restart.jpg mask_restart.jpg
seed sampling_444 colour_444.jpg mask.jpg
seed sampling_422 colour_422.jpg mask_narrow.jpg
