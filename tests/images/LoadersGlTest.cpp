// The two loaders on a real Mesa context: what they upload for the streams a
// user's pictures could come as, and how they fail.
#include <cstring>
#include <string>

#include "images/TextureLoaders.h"
#include "tests/images/GlImageFixture.h"

namespace {

using LoadersTest = GlImageFixture;

struct AtlasCase {
  const char* label;
  Bytes color;
  Bytes mask;
  bool loads;
};

TEST_F(LoadersTest, ColorWithMaskTakesEveryFormOfColourAndRefusesMismatchedPictures) {
  const Bytes mask = ReadTestStream("mask.jpg");
  const Bytes color = ReadTestStream("colour_420.jpg");
  const AtlasCase cases[] = {
      {"baseline 4:2:0", color, mask, true},
      {"4:4:4", ReadTestStream("colour_444.jpg"), mask, true},
      {"4:2:2", ReadTestStream("colour_422.jpg"), mask, true},
      {"progressive", ReadTestStream("colour_progressive.jpg"), mask, true},
      {"arithmetic", ReadTestStream("colour_arithmetic.jpg"), mask, true},
      {"restart markers", ReadTestStream("colour_restart.jpg"), ReadTestStream("mask_restart.jpg"), true},
      {"CMYK colour", EncodeCmyk(60, 36), mask, false},
      {"grey colour", mask, mask, false},
      {"colour as the mask", color, color, false},
      {"mask of another width", color, ReadTestStream("mask_narrow.jpg"), false},
  };
  for (const AtlasCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestResources resources;
    resources.Add("COLOR", c.color);
    resources.Add("MASK", c.mask);
    TextureImage image = {};
    EXPECT_EQ(LoadColorWithMask(image, "COLOR", "MASK"), c.loads);
    EXPECT_EQ(image.pixels, nullptr);
    // Size and bits come from the colour stream once it has started.
    const ReferencePicture reference = ReferenceDecode(c.color);
    EXPECT_EQ(image.width, reference.width);
    EXPECT_EQ(image.height, reference.height);
    EXPECT_EQ(image.bitsPerPixel, 32);
    if (!c.loads) {
      EXPECT_EQ(image.glName, 0u);
      continue;
    }
    ASSERT_NE(image.glName, 0u);
    EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    EXPECT_EQ(ReadTexture(image.glName, GL_RGBA), MergeColorAndMask(reference, ReferenceDecode(c.mask)));
  }
}

struct SingleCase {
  const char* label;
  Bytes stream;
  int bitsPerPixel;
  GLenum format;
};

TEST_F(LoadersTest, AlphaImageKeepsTheStreamsOwnComponents) {
  const SingleCase cases[] = {
      {"grey", ReadTestStream("mask.jpg"), 8, GL_ALPHA},
      {"grey with restart markers", ReadTestStream("mask_restart.jpg"), 8, GL_ALPHA},
      {"colour", ReadTestStream("colour_444.jpg"), 24, GL_RGB},
      {"progressive colour", ReadTestStream("colour_progressive.jpg"), 24, GL_RGB},
      {"CMYK", EncodeCmyk(32, 8), 32, GL_RGBA},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestResources resources;
    resources.Add("IMAGE", c.stream);
    TextureImage image = {};
    ASSERT_TRUE(LoadAlphaImage(image, "IMAGE"));
    const ReferencePicture reference = ReferenceDecode(c.stream);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, reference.width);
    EXPECT_EQ(image.height, reference.height);
    EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
    ASSERT_NE(image.glName, 0u);
    EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    EXPECT_EQ(ReadTexture(image.glName, c.format), reference.samples);
  }
}

// Texture row 0, where t = 0, must be the picture's top row: no row is flipped.
TEST_F(LoadersTest, TextureRowZeroIsThePicturesTopRow) {
  TestResources resources;
  const Bytes color = ReadTestStream("colour_420.jpg");
  const Bytes mask = ReadTestStream("mask.jpg");
  resources.Add("COLOR", color);
  resources.Add("MASK", mask);
  TextureImage image = {};
  ASSERT_TRUE(LoadColorWithMask(image, "COLOR", "MASK"));
  const Bytes expected = MergeColorAndMask(ReferenceDecode(color), ReferenceDecode(mask));
  const Bytes texture = ReadTexture(image.glName, GL_RGBA);
  // The picture's green rises from its top row to its bottom row.
  EXPECT_LT(expected[1] + 100, PictureRow(expected, image.width, 4, image.height - 1)[1]);
  EXPECT_EQ(PictureRow(texture, image.width, 4, 0), PictureRow(expected, image.width, 4, 0));
  EXPECT_EQ(PictureRow(texture, image.width, 4, image.height - 1),
            PictureRow(expected, image.width, 4, image.height - 1));
}

TEST_F(LoadersTest, AMissingFirstStreamLeavesTheImageUntouched) {
  TestResources resources;
  resources.Add("MASK", ReadTestStream("mask.jpg"));
  TextureImage atlas = {};
  EXPECT_FALSE(LoadColorWithMask(atlas, "NO_SUCH_COLOR", "MASK"));
  EXPECT_TRUE(IsUntouched(atlas));
  TextureImage logo = {};
  EXPECT_FALSE(LoadAlphaImage(logo, "NO_SUCH_LOGO"));
  EXPECT_TRUE(IsUntouched(logo));
}

TEST_F(LoadersTest, AMissingMaskKeepsTheColourStreamsSizeButNoTexture) {
  TestResources resources;
  resources.Add("COLOR", ReadTestStream("colour_420.jpg"));
  TextureImage image = {};
  EXPECT_FALSE(LoadColorWithMask(image, "COLOR", "NO_SUCH_MASK"));
  EXPECT_EQ(image.width, 60);
  EXPECT_EQ(image.height, 36);
  EXPECT_EQ(image.bitsPerPixel, 32);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.glName, 0u);
}

TEST_F(LoadersTest, BytesThatAreNotJpegFailWithTheLibrarysMessage) {
  const std::string text = "this is no picture";
  TestResources resources;
  resources.Add("TEXT", Bytes(text.begin(), text.end()));
  resources.Add("MASK", ReadTestStream("mask.jpg"));
  resources.Add("COLOR", ReadTestStream("colour_420.jpg"));
  struct Case {
    const char* label;
    bool (*load)(TextureImage&);
    bool untouched;
  };
  const Case cases[] = {
      {"colour", [](TextureImage& image) { return LoadColorWithMask(image, "TEXT", "MASK"); }, true},
      {"mask", [](TextureImage& image) { return LoadColorWithMask(image, "COLOR", "TEXT"); }, false},
      {"single", [](TextureImage& image) { return LoadAlphaImage(image, "TEXT"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TextureImage image = {};
    testing::internal::CaptureStderr();
    const bool loaded = c.load(image);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_NE(message.find("Not a JPEG file: starts with 0x74 0x68"), std::string::npos) << message;
    EXPECT_EQ(IsUntouched(image), c.untouched);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.glName, 0u);
  }
}

}  // namespace
