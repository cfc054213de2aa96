#!/usr/bin/env bash
# Makes the small JPEG streams that the image tests and the fuzzer's seed
# corpus use, in the forms a user's pictures could take. Needs cjpeg and
# jpegtran (libjpeg-turbo-progs). Run from anywhere; writes beside itself.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 60x36 colour picture: channel gradients with a bright square, so rows and
# columns differ and the top row is told from the bottom one. 60x36 leaves
# partial MCUs on the right and bottom edges under every sampling.
picture() {  # width height
  awk -v w="$1" -v h="$2" 'BEGIN {
    print "P3"; print w, h; print 255
    for (y = 0; y < h; y++) for (x = 0; x < w; x++) {
      r = int(255 * x / (w - 1)); g = int(255 * y / (h - 1)); b = (x * 7 + y * 13) % 256
      if (x >= 8 && x < 20 && y >= 4 && y < 16) { r = 250; g = 240; b = 30 }
      print r, g, b
    } }'
}
# A grey mask of the same kind: an ellipse, white inside, black outside.
mask() {  # width height
  awk -v w="$1" -v h="$2" 'BEGIN {
    print "P2"; print w, h; print 255
    for (y = 0; y < h; y++) for (x = 0; x < w; x++) {
      dx = (x - w / 2) / (w / 2); dy = (y - h / 2) / (h / 2)
      d = dx * dx + dy * dy
      print (d < 0.8 ? 255 : (d < 1 ? int(255 * (1 - d) / 0.2) : 0))
    } }'
}

picture 60 36 > "$work/colour.ppm"
mask 60 36 > "$work/mask.pgm"
mask 32 36 > "$work/narrow.pgm"

cjpeg -quality 90 -sample 2x2 -dct int -outfile colour_420.jpg "$work/colour.ppm"
cjpeg -quality 90 -sample 1x1 -outfile colour_444.jpg "$work/colour.ppm"
cjpeg -quality 90 -sample 2x1 -outfile colour_422.jpg "$work/colour.ppm"
jpegtran -progressive -outfile colour_progressive.jpg colour_420.jpg
jpegtran -arithmetic -outfile colour_arithmetic.jpg colour_420.jpg
jpegtran -restart 1B -outfile colour_restart.jpg colour_420.jpg
cjpeg -quality 90 -grayscale -outfile mask.jpg "$work/mask.pgm"
cjpeg -quality 90 -grayscale -restart 2B -outfile mask_restart.jpg "$work/mask.pgm"
cjpeg -quality 90 -grayscale -outfile mask_narrow.jpg "$work/narrow.pgm"
