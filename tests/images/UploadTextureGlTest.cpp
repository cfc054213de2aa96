// UploadTexture: the format chosen by bits per pixel, the texture's state,
// and the pixels it gives up.
#include <cstdlib>

#include "images/TextureLoaders.h"
#include "tests/images/GlImageFixture.h"

namespace {

using UploadTextureTest = GlImageFixture;

TEST_F(UploadTextureTest, ChoosesTheFormatByBitsPerPixel) {
  struct Case {
    int32_t bitsPerPixel;
    GLenum format;
    size_t components;
  };
  // The component count does not follow from bits / 8: 16 bits still means one byte per pixel, and
  // 0 and 48 both go up as four-byte RGBA.
  const Case cases[] = {{8, GL_ALPHA, 1}, {16, GL_ALPHA, 1}, {24, GL_RGB, 3},
                        {32, GL_RGBA, 4}, {0, GL_RGBA, 4},   {48, GL_RGBA, 4}};
  // Eight pixels make rows of 8, 24 or 32 bytes, all multiples of GL's default four-byte row
  // alignment, so no padding enters the comparison.
  const int width = 8;
  const int height = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitsPerPixel);
    const size_t bytes = static_cast<size_t>(width) * height * c.components;
    TextureImage image = {static_cast<unsigned char*>(std::malloc(bytes)), c.bitsPerPixel, width, height, 0};
    // 37 is odd, so values repeat only after 256 bytes; the largest buffer has 8 * 4 * 4 = 128, so
    // swapped channels or rows show up.
    for (size_t i = 0; i < bytes; ++i) image.pixels[i] = static_cast<unsigned char>(i * 37 + 11);
    // Copied before the upload, which leaves image.pixels null.
    const Bytes uploaded(image.pixels, image.pixels + bytes);
    EXPECT_TRUE(UploadTexture(image));
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_NE(image.glName, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), image.glName);
    EXPECT_EQ(TextureLevelParameter(image.glName, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    EXPECT_EQ(TextureParameter(image.glName, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(TextureParameter(image.glName, GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(TextureParameter(image.glName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(image.glName, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(ReadTexture(image.glName, c.format), uploaded);
  }
}

}  // namespace
