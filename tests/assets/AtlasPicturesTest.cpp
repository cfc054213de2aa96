// What the committed pictures show, decoded as the loaders decode them: a photo in every tile
// of the atlas, a mask that is white inside each cut-out, soft at its edge and black round it
// and between tiles 12 and 13, and a logo of light lettering on black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sprites/AtlasTile.h"
#include "tests/support/Bytes.h"
#include "tests/support/ReferenceJpeg.h"

namespace {

// JPEG ringing turns the mask's black into 0..7 and its white into 245..255.
constexpr int kBlack = 7;
constexpr int kWhite = 245;

const ReferencePicture& Colour() {
  static const ReferencePicture picture = ReferenceDecode(ReadFileBytes(ResourcePath("atlas_rgb.jpg")));
  return picture;
}

const ReferencePicture& Mask() {
  static const ReferencePicture picture = ReferenceDecode(ReadFileBytes(ResourcePath("atlas_mask.jpg")));
  return picture;
}

TEST(AtlasPictures, ColourAndMaskDecodeToOneLayoutWithThreeAndOneComponents) {
  EXPECT_EQ(Colour().width, 1024);
  EXPECT_EQ(Colour().height, 1024);
  EXPECT_EQ(Colour().components, 3);
  EXPECT_EQ(Mask().width, 1024);
  EXPECT_EQ(Mask().height, 1024);
  EXPECT_EQ(Mask().components, 1);
}

TEST(AtlasPictures, ColumnsBetweenTiles12And13AreBlackInBothPictures) {
  ASSERT_EQ(Mask().width, 1024);
  ASSERT_EQ(Colour().width, 1024);
  int maskMax = 0, colourMax = 0;
  for (int y = 768; y < 1024; ++y) {
    for (int x = 440; x < 444; ++x) {
      maskMax = std::max(maskMax, Mask().At(x, y));
      for (int c = 0; c < 3; ++c) colourMax = std::max(colourMax, Colour().At(x, y, c));
    }
  }
  EXPECT_LE(maskMax, kBlack);
  // Chroma is sampled over 16-pixel blocks, so the colour picture rings a little more.
  EXPECT_LE(colourMax, 16);
}

class AtlasTileTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(Mask().width, 1024);
    ASSERT_EQ(Colour().width, 1024);
  }
  // The program's own table, which the sprites' texture coordinates are cut from.
  const AtlasTile& tile() const { return AtlasTileTable[GetParam()]; }
  int MaskAt(int x, int y) const { return Mask().At(tile().x + x, tile().y + y); }
};

TEST_P(AtlasTileTest, MaskIsWhiteThroughoutTheMiddleOfTheCutOut) {
  const double cx = tile().width / 2.0, cy = tile().height / 2.0;
  const double radius = std::min(tile().width, tile().height) / 4.0;
  int darkest = 255;
  for (int y = 0; y < tile().height; ++y)
    for (int x = 0; x < tile().width; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) darkest = std::min(darkest, MaskAt(x, y));
  EXPECT_GE(darkest, kWhite);
}

TEST_P(AtlasTileTest, MaskIsBlackAlongTheTileEdgesAndInItsCorners) {
  const int w = tile().width, h = tile().height;
  int brightest = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      const bool corner = (x < 8 || x >= w - 8) && (y < 8 || y >= h - 8);
      if (edge || corner) brightest = std::max(brightest, MaskAt(x, y));
    }
  }
  EXPECT_LE(brightest, kBlack);
}

// From the middle towards each edge the mask falls from white to black over a few pixels:
// neither a hard step nor a blur.
TEST_P(AtlasTileTest, MaskEdgeIsSoftOverAFewPixels) {
  struct Ray {
    int dx, dy;
  };
  for (const Ray ray : {Ray{1, 0}, Ray{-1, 0}, Ray{0, 1}, Ray{0, -1}}) {
    int x = tile().width / 2, y = tile().height / 2, lastWhite = 0, step = 0;
    while (x >= 0 && y >= 0 && x < tile().width && y < tile().height && MaskAt(x, y) > kBlack) {
      if (MaskAt(x, y) >= kWhite) lastWhite = step;
      x += ray.dx;
      y += ray.dy;
      ++step;
    }
    const int ramp = step - lastWhite;
    EXPECT_GE(ramp, 3) << "ray (" << ray.dx << ", " << ray.dy << ")";
    EXPECT_LE(ramp, 10) << "ray (" << ray.dx << ", " << ray.dy << ")";
  }
}

// The cut-out sits in the middle of its tile's width and, at its tallest,
// within its soft edge of the tile's top or bottom: a tile wider, narrower
// or shifted against its picture fails one of the two.
TEST_P(AtlasTileTest, CutOutIsCentredAcrossTheTileAndReachesItsTopOrBottom) {
  const int w = tile().width, h = tile().height;
  int left = w, right = w, top = h, bottom = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (MaskAt(x, y) <= kBlack) continue;
      left = std::min(left, x);
      right = std::min(right, w - 1 - x);
      top = std::min(top, y);
      bottom = std::min(bottom, h - 1 - y);
    }
  }
  EXPECT_NEAR(left, right, 1) << "black columns on the left and on the right";
  EXPECT_LE(std::min(top, bottom), 3) << "black rows at the top " << top << ", at the bottom " << bottom;
}

TEST_P(AtlasTileTest, ColourPictureHoldsAPhotoInsideTheCutOut) {
  const int x0 = tile().x + tile().width / 4, y0 = tile().y + tile().height / 4;
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = y0; y < y0 + tile().height / 2; ++y) {
    for (int x = x0; x < x0 + tile().width / 2; ++x) {
      const double luma =
          0.299 * Colour().At(x, y, 0) + 0.587 * Colour().At(x, y, 1) + 0.114 * Colour().At(x, y, 2);
      sum += luma;
      squares += luma * luma;
      ++n;
    }
  }
  const double mean = sum / n;
  EXPECT_GT(mean, 20.0) << "too dark to be seen over the black screen";
  EXPECT_GT(std::sqrt(squares / n - mean * mean), 8.0) << "flat, not a photo";
}

INSTANTIATE_TEST_SUITE_P(Tiles, AtlasTileTest, testing::Range(0, kAtlasTileCount));

TEST(LogoPicture, IsLightLetteringCentredOnBlack) {
  const ReferencePicture logo = ReferenceDecode(ReadFileBytes(ResourcePath("logo_mask.jpg")));
  ASSERT_EQ(logo.width, 512);
  ASSERT_EQ(logo.height, 32);
  ASSERT_EQ(logo.components, 1);
  int brightest = 0, inkLeft = logo.width, inkRight = -1, borderMax = 0;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      const int v = logo.At(x, y);
      brightest = std::max(brightest, v);
      if (v >= 128) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
      // Whole 8x8 blocks beside the lettering, where ringing from the letters does not reach.
      if (x < 16 || x >= logo.width - 16) borderMax = std::max(borderMax, v);
    }
  }
  EXPECT_GE(brightest, 230);
  EXPECT_LE(brightest, 250);
  EXPECT_LE(borderMax, kBlack);
  ASSERT_GE(inkRight, inkLeft) << "no lettering";
  EXPECT_GT(inkRight - inkLeft, logo.width / 8) << "a line of lettering, not a dot";
  EXPECT_NEAR((inkLeft + inkRight) / 2.0, logo.width / 2.0, 8.0);
}

}  // namespace
