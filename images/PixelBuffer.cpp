#include "images/PixelBuffer.h"

#include <cstddef>
#include <cstdlib>

bool AllocatePixels(TextureImage& image, uint32_t bytesPerPixel) {
  // A stream may declare up to 65500 x 65500 pixels, whose byte count
  // overflows 32 bits: compute it wide and refuse what size_t cannot hold.
  const uint64_t bytes = static_cast<uint64_t>(static_cast<uint32_t>(image.width)) *
                         static_cast<uint32_t>(image.height) * bytesPerPixel;
  if (bytes > SIZE_MAX) return false;
  image.pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(bytes), 1));
  return image.pixels != nullptr;
}

void ReleasePixels(TextureImage& image) {
  std::free(image.pixels);
  image.pixels = nullptr;
}
