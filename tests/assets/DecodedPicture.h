// A committed JPEG stream decoded with the library's defaults, as the loaders decode it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedPicture {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> samples;  // rows top first, tightly packed

  // An empty picture (width 0) when the file is missing or the library rejects it.
  static DecodedPicture Load(const std::string& path);

  int At(int x, int y, int component = 0) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * components + component];
  }
};
