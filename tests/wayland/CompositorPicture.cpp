/*
 * Turns a PNG, be it a compositor's screenshot or a snapshot, into a HostPicture and judges
 * whether a kaleidoscope fills it. A failed read comes back as a picture of width 0, which
 * ShowsKaleidoscope and Describe test for before they measure anything.
 */
#include "tests/wayland/CompositorPicture.h"

#include <unistd.h>

#include "tests/snapshot/PngInspect.h"

namespace {

constexpr int kKaleidoscopeColours = 200;
constexpr double kSymmetryMismatch = 0.1;

}  // namespace

HostPicture PictureFromPng(const std::string& path) {
  HostPicture picture;
  DecodedPng png;
  if (!DecodePng(path, &png)) return picture;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  picture.pixels.resize(static_cast<size_t>(png.width) * png.height);
  for (uint32_t y = 0; y < png.height; ++y) {
    for (uint32_t x = 0; x < png.width; ++x) {
      const uint8_t* rgb = png.Pixel(x, y);
      // Packs the pixel as 0xRRGGBB, leaving out any alpha: red 255, green 128, blue 0 becomes
      // 0xFF8000.
      picture.pixels[static_cast<size_t>(y) * png.width + x] =
          static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    }
  }
  return picture;
}

HostPicture OutputPicture(HeadlessCompositor& compositor, const std::string& folder) {
  const std::string path = folder + "/output.png";
  // Callers take screenshots repeatedly under this one name; with the old file gone, an earlier
  // output cannot be read as the new one.
  unlink(path.c_str());
  if (!compositor.Screenshot(path)) return HostPicture();
  return PictureFromPng(path);
}

bool ShowsKaleidoscope(const HostPicture& picture) {
  return picture.width > 0 && DistinctColours(picture) > kKaleidoscopeColours && DiscFillsPicture(picture) &&
         BestWedgeTurnMismatch(picture) < kSymmetryMismatch;
}

std::string Describe(const HostPicture& picture) {
  if (picture.width == 0) return "no picture";
  return std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", " +
         std::to_string(DistinctColours(picture)) + " colours, disc " +
         (DiscFillsPicture(picture) ? "centred" : "not centred") + ", " +
         std::to_string(BestWedgeTurnMismatch(picture)) + " of it changed by the best turn";
}
