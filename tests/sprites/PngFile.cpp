/*
 * Stores and loads frames through libpng's simplified API, turning the rows over on the way so
 * that files are top row first and frames bottom row first.
 */
#include "tests/sprites/PngFile.h"

#include <png.h>

namespace {

// A negative row stride hands libpng the bottom-first rows top row first.
constexpr png_int_32 kBottomFirst = -1;

}  // namespace

bool WritePng(const std::string& path, const Frame& frame) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGBA;
  const png_int_32 stride = kBottomFirst * static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  return png_image_write_to_file(&image, path.c_str(), 0, frame.rgba.data(), stride, nullptr) != 0;
}

// A file that can't be opened as a PNG leaves frame untouched; a failed decode leaves it resized.
bool ReadPng(const std::string& path, Frame* frame) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format; the size and stride below
  // depend on it.
  image.format = PNG_FORMAT_RGBA;
  frame->width = static_cast<int>(image.width);
  frame->height = static_cast<int>(image.height);
  frame->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  const png_int_32 stride = kBottomFirst * static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, frame->rgba.data(), stride, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}
