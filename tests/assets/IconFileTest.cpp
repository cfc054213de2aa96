// The committed icon holds a 32x32 and a 16x16 image of 16 colours each, in the layout that
// the resource compiler and the shell read: a directory, then per image a 4-bit bitmap with
// its palette, colour rows and transparency mask.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/Bytes.h"

namespace {

std::size_t RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

struct IconImage {
  int size;
  std::size_t offset;
  std::size_t length;
};

class IconFileTest : public testing::Test {
 protected:
  void SetUp() override {
    icon_ = ReadFileBytes(ResourcePath("zintara.ico"));
    ASSERT_GE(icon_.size(), 6u);
    ASSERT_EQ(LittleEndian(icon_, 0, 2), 0u);
    ASSERT_EQ(LittleEndian(icon_, 2, 2), 1u) << "resource type icon";
    const int count = static_cast<int>(LittleEndian(icon_, 4, 2));
    for (int i = 0; i < count; ++i) {
      const std::size_t entry = 6 + 16 * i;
      ASSERT_LE(entry + 16, icon_.size());
      const int width = icon_[entry], height = icon_[entry + 1];
      EXPECT_EQ(width, height);
      EXPECT_EQ(icon_[entry + 2], 16) << "colour count";
      EXPECT_EQ(LittleEndian(icon_, entry + 6, 2), 4u) << "bits per pixel";
      images_.push_back({width, LittleEndian(icon_, entry + 12, 4), LittleEndian(icon_, entry + 8, 4)});
    }
  }

  // Whether the pixel at (x, y), y counted from the top, is transparent in the image's mask.
  bool Transparent(const IconImage& image, int x, int y) const {
    const std::size_t colours = RowBytes(image.size, 4) * image.size;
    const std::size_t maskStart = image.offset + 40 + 16 * 4 + colours;
    const std::size_t row = maskStart + RowBytes(image.size, 1) * (image.size - 1 - y);  // bottom row first
    return (icon_.at(row + x / 8) >> (7 - x % 8)) & 1;
  }

  Bytes icon_;
  std::vector<IconImage> images_;
};

TEST_F(IconFileTest, HoldsA32And16PixelImage) {
  ASSERT_EQ(images_.size(), 2u);
  EXPECT_EQ(images_[0].size, 32);
  EXPECT_EQ(images_[1].size, 16);
}

TEST_F(IconFileTest, EachImageIsA16ColourBitmapWithItsMaskFillingItsEntry) {
  for (const IconImage& image : images_) {
    SCOPED_TRACE(image.size);
    ASSERT_LE(image.offset + image.length, icon_.size());
    const std::size_t at = image.offset;
    EXPECT_EQ(LittleEndian(icon_, at, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(LittleEndian(icon_, at + 4, 4), static_cast<std::uint32_t>(image.size));
    EXPECT_EQ(LittleEndian(icon_, at + 8, 4), static_cast<std::uint32_t>(2 * image.size))
        << "colour rows and mask rows";
    EXPECT_EQ(LittleEndian(icon_, at + 12, 2), 1u);
    EXPECT_EQ(LittleEndian(icon_, at + 14, 2), 4u);
    EXPECT_EQ(LittleEndian(icon_, at + 16, 4), 0u) << "uncompressed";
    const std::size_t pixels = (RowBytes(image.size, 4) + RowBytes(image.size, 1)) * image.size;
    EXPECT_EQ(image.length, 40 + 16 * 4 + pixels);
  }
  EXPECT_EQ(images_.back().offset + images_.back().length, icon_.size()) << "bytes after the last image";
}

TEST_F(IconFileTest, RosetteIsOpaqueInTheMiddleAndTransparentInTheCorners) {
  for (const IconImage& image : images_) {
    SCOPED_TRACE(image.size);
    const int last = image.size - 1, middle = image.size / 2;
    EXPECT_FALSE(Transparent(image, middle, middle));
    for (const int x : {0, last})
      for (const int y : {0, last}) EXPECT_TRUE(Transparent(image, x, y)) << x << ", " << y;
  }
}

}  // namespace
