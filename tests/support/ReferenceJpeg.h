#pragma once
// The reference the image tests compare against: a stream decoded by libjpeg
// alone, with its defaults, as the loaders decode it.
#include <cstddef>

#include "tests/support/Bytes.h"

struct ReferencePicture {
  bool decoded = false;
  int width = 0;
  int height = 0;
  int components = 0;
  Bytes samples;  // rows top first, tightly packed

  int At(int x, int y, int component = 0) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * components + component];
  }
};

// An empty picture (decoded false, width 0) when the library rejects the
// stream; its message goes to standard error.
ReferencePicture ReferenceDecode(const Bytes& stream);
