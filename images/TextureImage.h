#pragma once
#include <cstdint>

// One decoded picture and, after upload, its texture. Starts all zero; after
// a successful load it holds its size, bits per pixel and texture name, and
// no pixels.
struct TextureImage {
  unsigned char* pixels;
  int32_t bitsPerPixel;
  int32_t width;
  int32_t height;
  uint32_t glName;
};
