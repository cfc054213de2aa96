// The icon file read as Windows reads it: the directory of images, each
// image a device-independent bitmap (its header, the colour rows bottom
// first, then the AND mask) or a PNG stream.
#include "platform/linux/ProgramIcon.h"

#include <cstring>

namespace platform::subset {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;

uint32_t Little16(const unsigned char* bytes) { return bytes[0] | (uint32_t{bytes[1]} << 8); }

uint32_t Little32(const unsigned char* bytes) { return Little16(bytes) | (Little16(bytes + 2) << 16); }

// The image of one directory entry, or a picture of no pixels.
IconPicture PictureOf(const unsigned char* image, size_t size) {
  IconPicture picture = {0, 0, {}};
  if (size < kBitmapHeaderSize || Little32(image) != kBitmapHeaderSize) return picture;
  const int32_t width = static_cast<int32_t>(Little32(image + 4));
  // The height counts the colour rows and the mask's.
  const int32_t doubledHeight = static_cast<int32_t>(Little32(image + 8));
  const uint32_t bitCount = Little16(image + 14);
  const uint32_t compression = Little32(image + 16);
  if (width <= 0 || width > 256 || doubledHeight <= 0 || doubledHeight > 512 || doubledHeight % 2 != 0 ||
      bitCount != 32 || compression != kUncompressed)
    return picture;
  const size_t columns = static_cast<size_t>(width);
  const size_t rows = static_cast<size_t>(doubledHeight / 2);
  const size_t maskRowBytes = (columns + 31) / 32 * 4;
  const unsigned char* colours = image + kBitmapHeaderSize;
  const unsigned char* mask = colours + columns * rows * 4;
  if (size < kBitmapHeaderSize + columns * rows * 4 + maskRowBytes * rows) return picture;

  picture.width = width;
  picture.height = static_cast<int>(rows);
  picture.pixels.resize(columns * rows);
  bool anyAlpha = false;
  for (size_t row = 0; row < rows; ++row) {
    const unsigned char* from = colours + (rows - 1 - row) * columns * 4;
    for (size_t column = 0; column < columns; ++column) {
      const unsigned char* bgra = from + column * 4;
      anyAlpha |= bgra[3] != 0;
      picture.pixels[row * columns + column] =
          (uint32_t{bgra[3]} << 24) | (uint32_t{bgra[2]} << 16) | (uint32_t{bgra[1]} << 8) | bgra[0];
    }
  }
  // A bitmap whose alpha is all zero is an older one: the mask says which
  // pixels show (a set bit is transparent).
  if (!anyAlpha) {
    for (size_t row = 0; row < rows; ++row) {
      const unsigned char* bits = mask + (rows - 1 - row) * maskRowBytes;
      for (size_t column = 0; column < columns; ++column) {
        const bool transparent = (bits[column / 8] >> (7 - column % 8)) & 1;
        if (!transparent) picture.pixels[row * columns + column] |= 0xFF000000u;
      }
    }
  }
  return picture;
}

std::vector<IconPicture> programPictures;

}  // namespace

std::vector<IconPicture> PicturesOfIconFile(const unsigned char* data, size_t size) {
  std::vector<IconPicture> pictures;
  if (!data || size < kDirectorySize || Little16(data) != 0 || Little16(data + 2) != 1) return pictures;
  const size_t count = Little16(data + 4);
  if (size < kDirectorySize + count * kEntrySize) return pictures;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* entry = data + kDirectorySize + i * kEntrySize;
    const size_t imageSize = Little32(entry + 8);
    const size_t offset = Little32(entry + 12);
    if (offset > size || imageSize > size - offset) continue;
    IconPicture picture = PictureOf(data + offset, imageSize);
    if (!picture.pixels.empty()) pictures.push_back(std::move(picture));
  }
  return pictures;
}

void UseProgramIcon(const unsigned char* data, size_t size) {
  programPictures = PicturesOfIconFile(data, size);
}

const std::vector<IconPicture>& ProgramIconPictures() { return programPictures; }

}  // namespace platform::subset
