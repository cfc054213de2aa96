#pragma once
#include <cstdint>
#include <vector>

// A read-back frame: RGBA rows, bottom row first, as OpenGL gives them.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
