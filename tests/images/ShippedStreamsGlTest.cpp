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
  const ReferencePicture color = ReferenceDecode(ReadShippedStream("atlas_rgb.jpg"));
  const ReferencePicture mask = ReferenceDecode(ReadShippedStream("atlas_mask.jpg"));
  ASSERT_TRUE(color.decoded && mask.decoded);
  const Bytes expected = MergeColorAndMask(color, mask);
  EXPECT_TRUE(ReadTexture(image.glName, GL_RGBA) == expected);

  // t = 0 is the top row: sample the top-left and bottom-left texels.
  const size_t bottomLeft = static_cast<size_t>(1023) * 1024 * 4;
  EXPECT_EQ(SampleTexel(*window, image.glName, image, 0, 0), Bytes(&expected[0], &expected[4]));
  EXPECT_EQ(SampleTexel(*window, image.glName, image, 0, 1023),
            Bytes(&expected[bottomLeft], &expected[bottomLeft + 4]));
  EXPECT_NE(Bytes(&expected[0], &expected[4]), Bytes(&expected[bottomLeft], &expected[bottomLeft + 4]));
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
  EXPECT_EQ(ReadTexture(image.glName, GL_ALPHA), ReferenceDecode(ReadShippedStream("logo_mask.jpg")).samples);
}

TEST_F(ShippedStreamsTest, CutAnywhere) {
  const Bytes color = ReadShippedStream("atlas_rgb.jpg");
  const Bytes mask = ReadShippedStream("atlas_mask.jpg");
  SweepCuts(color, mask, CutStream::kColor);
  SweepCuts(color, mask, CutStream::kMask);
  SweepCuts(ReadShippedStream("logo_mask.jpg"), {}, CutStream::kSingle);
}

}  // namespace
