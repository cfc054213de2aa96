// The committed icon holds 16, 24, 32, 48 and 256 pixel images in 32-bit colour, in the layout
// that the resource compiler and the shell read: a directory, then per image a 32-bit bitmap with
// alpha and its transparency mask, except the 256-pixel image, which is a PNG stream.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/Bytes.h"

namespace {

// Reads the committed icon and checks it byte by byte, without an image library. SetUp walks the
// directory and fills `images_` with each picture's size, offset and length, and the tests use
// these to find headers, pixels and mask bits in `icon_`. RowBytes supplies the stride for that
// arithmetic: bitmap rows are padded to whole 32-bit words, so 48 pixels at 1 bit take (48 + 31) /
// 32 = 2 words, or 8 bytes, instead of 6.
std::size_t RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

struct IconImage {
  int size;
  std::size_t offset;
  std::size_t length;
};

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

class IconFileTest : public testing::Test {
 protected:
  void SetUp() override {
    icon_ = ReadFileBytes(ResourcePath("zintara.ico"));
    ASSERT_GE(icon_.size(), 6u);
    ASSERT_EQ(LittleEndian(icon_, 0, 2), 0u);
    ASSERT_EQ(LittleEndian(icon_, 2, 2), 1u) << "resource type icon";
    const int count = static_cast<int>(LittleEndian(icon_, 4, 2));
    for (int i = 0; i < count; ++i) {
      // A 6-byte header comes first, then 16 bytes per image, so the third entry starts at 6 + 32
      // = 38.
      const std::size_t entry = 6 + 16 * i;
      ASSERT_LE(entry + 16, icon_.size());
      // The size is stored in one byte, which cannot hold 256, so 0 stands for it.
      const int width = icon_[entry] ? icon_[entry] : 256, height = icon_[entry + 1] ? icon_[entry + 1] : 256;
      EXPECT_EQ(width, height);
      EXPECT_EQ(icon_[entry + 2], 0) << "no palette";
      EXPECT_EQ(LittleEndian(icon_, entry + 6, 2), 32u) << "bits per pixel";
      // An entry stores the length before the offset, the reverse of IconImage's order.
      images_.push_back({width, LittleEndian(icon_, entry + 12, 4), LittleEndian(icon_, entry + 8, 4)});
    }
  }

  // Needs eight bytes at the image's offset; the test checks the image's bounds before calling it.
  bool IsPng(const IconImage& image) const {
    return Bytes(icon_.begin() + image.offset, icon_.begin() + image.offset + kPngSignature.size()) ==
           kPngSignature;
  }

  // Alpha of the pixel at (x, y), y counted from the top, and whether the mask makes it transparent.
  int Alpha(const IconImage& image, int x, int y) const {
    // For the 16-pixel image, y = 0 is the last row stored, 40 + 64 * 15 = 1000 bytes in. Alpha is
    // the fourth byte of each pixel.
    const std::size_t row =
        image.offset + 40 + RowBytes(image.size, 32) * (image.size - 1 - y);  // bottom row first
    return icon_.at(row + 4 * x + 3);
  }
  bool Masked(const IconImage& image, int x, int y) const {
    // The mask follows the colour rows, at 40 + 64 * 16 = 1064 for 16 pixels.
    const std::size_t maskStart = image.offset + 40 + RowBytes(image.size, 32) * image.size;
    const std::size_t row = maskStart + RowBytes(image.size, 1) * (image.size - 1 - y);
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
    return (icon_.at(row + x / 8) >> (7 - x % 8)) & 1;
  }

  Bytes icon_;
  std::vector<IconImage> images_;
};

TEST_F(IconFileTest, HoldsTheFiveSizesSmallestFirst) {
  std::vector<int> sizes;
  for (const IconImage& image : images_) sizes.push_back(image.size);
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 256}));
}

TEST_F(IconFileTest, SmallImagesAre32BitBitmapsWithMaskAndTheLargestAPng) {
  for (const IconImage& image : images_) {
    SCOPED_TRACE(image.size);
    ASSERT_LE(image.offset + image.length, icon_.size());
    const std::size_t at = image.offset;
    if (image.size == 256) {
      ASSERT_TRUE(IsPng(image));
      // IHDR: width, height, bit depth 8, colour type 6 (RGBA).
      EXPECT_EQ(Bytes(icon_.begin() + at + 12, icon_.begin() + at + 16), (Bytes{'I', 'H', 'D', 'R'}));
      // PNG numbers are big-endian, so the low half of the 32-bit width is in its last two bytes:
      // 1 << 8 | 0 = 256.
      EXPECT_EQ(icon_.at(at + 18) << 8 | icon_.at(at + 19), 256);
      EXPECT_EQ(icon_.at(at + 22) << 8 | icon_.at(at + 23), 256);
      EXPECT_EQ(icon_.at(at + 24), 8);
      EXPECT_EQ(icon_.at(at + 25), 6);
      continue;
    }
    EXPECT_FALSE(IsPng(image));
    EXPECT_EQ(LittleEndian(icon_, at, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(LittleEndian(icon_, at + 4, 4), static_cast<std::uint32_t>(image.size));
    EXPECT_EQ(LittleEndian(icon_, at + 8, 4), static_cast<std::uint32_t>(2 * image.size))
        << "colour rows and mask rows";
    EXPECT_EQ(LittleEndian(icon_, at + 12, 2), 1u);
    EXPECT_EQ(LittleEndian(icon_, at + 14, 2), 32u);
    EXPECT_EQ(LittleEndian(icon_, at + 16, 4), 0u) << "uncompressed";
    const std::size_t pixels = (RowBytes(image.size, 32) + RowBytes(image.size, 1)) * image.size;
    // For 16 pixels this is 40 + (64 + 4) * 16 = 1128.
    EXPECT_EQ(image.length, 40 + pixels);
  }
  EXPECT_EQ(images_.back().offset + images_.back().length, icon_.size()) << "bytes after the last image";
}

TEST_F(IconFileTest, RosetteIsOpaqueInTheMiddleAndTransparentInTheCorners) {
  for (const IconImage& image : images_) {
    // Alpha and Masked compute positions in raw bitmap rows, which a compressed PNG does not have.
    if (image.size == 256) continue;
    SCOPED_TRACE(image.size);
    const int last = image.size - 1, middle = image.size / 2;
    EXPECT_EQ(Alpha(image, middle, middle), 255);
    EXPECT_FALSE(Masked(image, middle, middle));
    for (const int x : {0, last})
      for (const int y : {0, last}) {
        EXPECT_EQ(Alpha(image, x, y), 0) << x << ", " << y;
        EXPECT_TRUE(Masked(image, x, y)) << x << ", " << y << ": the mask must agree with alpha";
      }
  }
}

}  // namespace
