// The two loaders on a real Mesa context: what they upload for the streams a
// user's pictures could come as, and how they fail.
#include <cstring>
#include <string>

#include "images/TextureLoaders.h"
#include "tests/images/GlImageFixture.h"

namespace {

using LoadersTest = GlImageFixture;

// One colour and mask pair, and whether LoadColorWithMask should accept it.
struct AtlasCase {
  const char* label;
  Bytes color;
  Bytes mask;
  bool loads;
};

TEST_F(LoadersTest, ColorWithMaskTakesEveryFormOfColourAndRefusesMismatchedPictures) {
  const Bytes mask = ReadTestStream("mask.jpg");
  const Bytes color = ReadTestStream("colour_420.jpg");
  // The CMYK stream is encoded at 60 x 36, the size of the other colour pictures, so its four
  // components are the reason for refusal and not its size. The grey and colour streams swap roles
  // in the next two cases to give a wrong component count on either side.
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
    // Stays 32 even for the refused grey and CMYK colour streams: the field describes the RGBA
    // picture being built, not the components of the stream.
    EXPECT_EQ(image.bitsPerPixel, 32);
    if (!c.loads) {
      // A refused pair leaves the size filled in but must not leave a texture name behind.
      EXPECT_EQ(image.glName, 0u);
      continue;
    }
    ASSERT_NE(image.glName, 0u);
    EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    // The comparison is exact, so the loader has to decode with the same settings as
    // ReferenceDecode and may not convert or round the samples on the way to GL.
    EXPECT_EQ(ReadTexture(image.glName, GL_RGBA), MergeColorAndMask(reference, ReferenceDecode(c.mask)));
  }
}

// One stream for LoadAlphaImage with the pixel layout expected of it. The format serves twice: as
// the internal format GL should report and as the format the texels are read back in.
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
    // Here the bits do follow the stream, at 8 per component: grey gives 8, colour 24 and CMYK 32.
    EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
    ASSERT_NE(image.glName, 0u);
    EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    // The samples are compared as decoded, so CMYK values must arrive in the four RGBA channels
    // without any colour conversion.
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
  // Both edge rows are compared, so a flipped upload fails here, given that the check above has
  // shown that the two rows differ.
  EXPECT_EQ(PictureRow(texture, image.width, 4, 0), PictureRow(expected, image.width, 4, 0));
  EXPECT_EQ(PictureRow(texture, image.width, 4, image.height - 1),
            PictureRow(expected, image.width, 4, image.height - 1));
}

// The first lookup fails before any field is written, so the caller's record stays all zero, even
// though the mask in the first case exists.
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

// The colour stream starts and records its 60 x 36 size before the mask is looked up, so a failure
// at the second stream leaves the size fields set. Callers must go by the return value or glName,
// not by the width.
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

// The stream claims another size in its frame header (SOF0 or SOF2).
Bytes WithFrameSize(Bytes stream, int width, int height) {
  // Needs the eight bytes after i to exist, so that the size fields written below stay inside the
  // stream.
  for (size_t i = 0; i + 8 < stream.size(); ++i) {
    // The first matching byte pair is taken as the frame header, so a stream used here must not
    // hold such a pair earlier, for example inside a table or an application segment.
    if (stream[i] != 0xFF || (stream[i + 1] != 0xC0 && stream[i + 1] != 0xC2)) continue;
    // After the two marker bytes come a two-byte length and one precision byte, then height and
    // width, high byte first. A size of 65000 is written as 0xFD 0xE8, and 4097 as 0x10 0x01.
    stream[i + 5] = static_cast<uint8_t>(height >> 8);
    stream[i + 6] = static_cast<uint8_t>(height);
    stream[i + 7] = static_cast<uint8_t>(width >> 8);
    stream[i + 8] = static_cast<uint8_t>(width);
    return stream;
  }
  ADD_FAILURE() << "no frame header";
  return stream;
}

// A picture that fails leaves one line on standard error naming the
// embedded picture and why: the layer goes on without its texture, and
// only this line tells whoever built the binary.
TEST_F(LoadersTest, AFailedPictureNamesItselfAndWhyInOneLine) {
  const std::string text = "this is no picture";
  TestResources resources;
  resources.Add("TEXT", Bytes(text.begin(), text.end()));
  resources.Add("MASK", ReadTestStream("mask.jpg"));
  resources.Add("COLOR", ReadTestStream("colour_420.jpg"));
  resources.Add("NARROW", ReadTestStream("mask_narrow.jpg"));
  // Only the header is changed and the compressed data stays small, so the size limit has to act
  // on the claimed size, before the picture is decoded.
  resources.Add("HUGE", WithFrameSize(ReadTestStream("mask.jpg"), 65000, 65000));
  resources.Add("HUGE_COLOR", WithFrameSize(ReadTestStream("colour_progressive.jpg"), 65000, 65000));
  resources.Add("WIDE", WithFrameSize(ReadTestStream("mask.jpg"), 4097, 36));
  // The load member is a plain function pointer, so the lambdas below cannot capture and name
  // their resources directly.
  struct Case {
    const char* label;
    bool (*load)(TextureImage&);
    std::string line;
    bool untouched;
  };
  // The two values are the letters t and h, with which the TEXT resource begins.
  const std::string notJpeg = ": Not a JPEG file: starts with 0x74 0x68\n";
  const std::string tooLarge = " pixels is larger than 4096 x 4096\n";
  const Case cases[] = {
      {"colour not a JPEG", [](TextureImage& image) { return LoadColorWithMask(image, "TEXT", "MASK"); },
       "zintara: cannot use the embedded picture TEXT" + notJpeg, true},
      {"mask not a JPEG", [](TextureImage& image) { return LoadColorWithMask(image, "COLOR", "TEXT"); },
       "zintara: cannot use the embedded picture TEXT" + notJpeg, false},
      {"single not a JPEG", [](TextureImage& image) { return LoadAlphaImage(image, "TEXT"); },
       "zintara: cannot use the embedded picture TEXT" + notJpeg, true},
      {"missing mask", [](TextureImage& image) { return LoadColorWithMask(image, "COLOR", "NO_SUCH"); },
       "zintara: cannot use the embedded picture NO_SUCH: it is missing\n", false},
      {"mask of another width",
       [](TextureImage& image) { return LoadColorWithMask(image, "COLOR", "NARROW"); },
       "zintara: cannot use the embedded picture NARROW: 32 x 36 pixels of 1 components do not fit\n", false},
      {"single claiming 65000 x 65000", [](TextureImage& image) { return LoadAlphaImage(image, "HUGE"); },
       "zintara: cannot use the embedded picture HUGE: 65000 x 65000" + tooLarge, true},
      {"progressive colour claiming 65000 x 65000",
       [](TextureImage& image) { return LoadColorWithMask(image, "HUGE_COLOR", "MASK"); },
       "zintara: cannot use the embedded picture HUGE_COLOR: 65000 x 65000" + tooLarge, true},
      {"one pixel wider than the limit", [](TextureImage& image) { return LoadAlphaImage(image, "WIDE"); },
       "zintara: cannot use the embedded picture WIDE: 4097 x 36" + tooLarge, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TextureImage image = {};
    // The capture surrounds the load alone and the whole text is compared, so an extra line from
    // libjpeg or the loader fails the case just as a missing one does.
    testing::internal::CaptureStderr();
    const bool loaded = c.load(image);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(message, c.line);
    // The record is untouched when the first stream fails, and keeps the colour stream's size when
    // that one was accepted and the mask failed.
    EXPECT_EQ(IsUntouched(image), c.untouched);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.glName, 0u);
  }
}

}  // namespace
