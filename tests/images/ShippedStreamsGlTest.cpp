// The shipped atlas and logo as the sprite layer gets them.
#include "images/TextureLoaders.h"
#include "tests/images/GlImageFixture.h"
#include "tests/images/TruncationSweep.h"

namespace {

using ShippedStreamsTest = GlImageFixture;

TEST_F(ShippedStreamsTest, AtlasIsTheColourPictureWithTheMaskAsAlpha) {
  TextureImage image = {};
  ASSERT_TRUE(LoadColorWithMask(image, "JPEG_ZINTARA_RGB", "JPEG_ZINTARA_MASK"));
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 1024);
  EXPECT_EQ(image.bitsPerPixel, 32);
  EXPECT_EQ(image.pixels, nullptr);
  ASSERT_NE(image.glName, 0u);
  EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
  const ReferencePicture color = ReferenceDecode(ReadFileBytes(ResourcePath("atlas_rgb.jpg")));
  const ReferencePicture mask = ReferenceDecode(ReadFileBytes(ResourcePath("atlas_mask.jpg")));
  // Checked before merging, because MergeColorAndMask indexes the samples of both pictures and a
  // failed decode may not have filled them.
  ASSERT_TRUE(color.decoded && mask.decoded);
  const Bytes expected = MergeColorAndMask(color, mask);
  const Bytes texture = ReadTexture(image.glName, GL_RGBA);
  // Compared inside EXPECT_TRUE so that a mismatch prints one sentence and not the contents of two
  // vectors of 4194304 bytes each.
  EXPECT_TRUE(texture == expected) << "texture differs from the plain decode";

  // Texture row 0 (t = 0) is the picture's top row, which differs from its bottom row.
  EXPECT_EQ(PictureRow(texture, 1024, 4, 0), PictureRow(expected, 1024, 4, 0));
  // Gives the row check its meaning: if the top and bottom rows were equal, a flipped texture
  // would pass it.
  EXPECT_NE(PictureRow(expected, 1024, 4, 0), PictureRow(expected, 1024, 4, 1023));
}

TEST_F(ShippedStreamsTest, LogoIsAnAlphaTexture) {
  TextureImage image = {};
  ASSERT_TRUE(LoadAlphaImage(image, "LOGO_MASK"));
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.bitsPerPixel, 8);
  EXPECT_EQ(image.pixels, nullptr);
  ASSERT_NE(image.glName, 0u);
  EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), GL_ALPHA);
  // The logo has one component, so its 512 x 32 texels are 16384 bytes, which must equal the
  // decoded grey samples unchanged.
  EXPECT_EQ(ReadTexture(image.glName, GL_ALPHA),
            ReferenceDecode(ReadFileBytes(ResourcePath("logo_mask.jpg"))).samples);
}

TEST_F(ShippedStreamsTest, CutAnywhere) {
  const Bytes color = ReadFileBytes(ResourcePath("atlas_rgb.jpg"));
  const Bytes mask = ReadFileBytes(ResourcePath("atlas_mask.jpg"));
  // The atlas is swept twice, once for each of its two streams, while the logo has a single stream
  // and passes an empty mask.
  SweepCuts(color, mask, CutStream::kColor);
  SweepCuts(color, mask, CutStream::kMask);
  SweepCuts(ReadFileBytes(ResourcePath("logo_mask.jpg")), {}, CutStream::kSingle);
}

}  // namespace
