#pragma once
#include <cstdint>

// One rectangle of the photo atlas, in pixels; y counts rows from the
// image's first row, which is texture coordinate t = 0.
struct AtlasTile {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t flags;
};

constexpr int kAtlasTileCount = 15;

// The tiles of the 1024x1024 atlas: a 4x3 grid of squares over the upper
// three quarters, three wide tiles across the bottom band.
extern const AtlasTile AtlasTileTable[kAtlasTileCount];
