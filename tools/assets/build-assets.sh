#!/usr/bin/env bash
# Rebuilds the shipped pictures from free photos in Debian packages:
# resources/atlas_rgb.jpg, atlas_mask.jpg, logo_mask.jpg, zintara.ico, icons/, CREDITS.md and doc/CREDITS.txt.
#
# Usage: tools/assets/build-assets.sh [SCRATCH_DIR]
# The photo packages are downloaded (not installed) and unpacked in SCRATCH_DIR, by default a
# new folder under /tmp. With the tool versions of versions.tsv the output is the same byte for byte.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
resources=$(cd "$here/../../resources" && pwd)
scratch=${1:-$(mktemp -d /tmp/zintara-assets.XXXXXX)}
mkdir -p "$scratch/debs" "$scratch/photos" "$scratch/out"
python=/usr/bin/python3
. "$here/../package-status.sh"

# Tools of other versions still work, but may give other bytes.
while IFS=$'\t' read -r kind package version; do
  [ "$kind" = "tool" ] || continue
  installed=$(package_version "$package")
  if [ "$installed" != "$version" ]; then
    echo "warning: $package is $installed, the committed pictures were made with $version" >&2
  fi
done < <(grep -v '^#' "$here/versions.tsv")

# apt-get download leaves the .deb in the current folder; the pinned version when the archive
# still has it, else the current one (compose_atlas.py checks every photo's sha256 either way).
while IFS=$'\t' read -r kind package version; do
  [ "$kind" = "photos" ] || continue
  if ! ls "$scratch/debs/${package}_"*.deb > /dev/null 2>&1; then
    (cd "$scratch/debs" && { apt-get download -q "$package=$version" || apt-get download -q "$package"; })
  fi
  dpkg-deb -x "$(ls "$scratch/debs/${package}_"*.deb | head -n 1)" "$scratch/photos"
done < <(grep -v '^#' "$here/versions.tsv")

# The atlas: colour with luminance sampled 2x2 against both chroma components, and its mask.
"$python" "$here/compose_atlas.py" "$scratch/photos" "$scratch/out"
cjpeg -quality 90 -sample 2x2 -dct int -baseline -outfile "$resources/atlas_rgb.jpg" "$scratch/out/atlas_rgb.ppm"
cjpeg -quality 90 -grayscale -dct int -baseline -outfile "$resources/atlas_mask.jpg" "$scratch/out/atlas_mask.pgm"

# The logo: its lettering, then libjpeg writes it with the four metadata segments in their order.
"$python" "$here/render_logo.py" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$scratch/out/logo.pgm"
"$python" "$here/logo_markers.py" "$scratch/out"
cc -std=c99 -O2 -Wall -Wextra -o "$scratch/out/write_logo_jpeg" "$here/write_logo_jpeg.c" -ljpeg
"$scratch/out/write_logo_jpeg" "$scratch/out/logo.pgm" "$resources/logo_mask.jpg" 90 64 \
  1="$scratch/out/exif.bin" 13="$scratch/out/app13.bin" 1="$scratch/out/xmp.bin" 14="$scratch/out/adobe.bin"

# The icons: the rosette of the README picture, a frame of the kaleidoscope.
"$python" "$here/make_icon.py" "$resources/../docs/zintara.png" "$resources/zintara.ico" "$resources/icons"
"$python" "$here/write_credits.py" "$resources/CREDITS.md" "$resources/doc/CREDITS.txt"

cd "$resources"
ls -l atlas_rgb.jpg atlas_mask.jpg logo_mask.jpg zintara.ico icons/*.png CREDITS.md doc/CREDITS.txt
sha256sum atlas_rgb.jpg atlas_mask.jpg logo_mask.jpg zintara.ico icons/*.png CREDITS.md doc/CREDITS.txt
