#pragma once
#include <cstdint>

// A place in the window where the scene draws one whole picture, centred
// on it with its own logo strip: a rectangle of window pixels counted from
// the window's top-left corner, as the window system counts them.
struct PictureRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;

  bool operator==(const PictureRect& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

// The most pictures one frame draws; places beyond them stay black.
constexpr int kMaxPictures = 16;
