#pragma once
// A small GL context shared by the tests of one suite, and read-back of
// textures as OpenGL holds them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "images/TextureImage.h"
#include "tests/images/ImageTestSupport.h"
#include "tests/support/GlTestWindow.h"

class GlImageFixture : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static GlTestWindow* window;
};

// Level 0 of texture `name` in `format`, rows in upload order, tightly packed.
Bytes ReadTexture(GLuint name, GLenum format);
GLint TextureParameter(GLuint name, GLenum parameter);
GLint TextureLevelParameter(GLuint name, GLenum parameter);

// The RGBA the rendered window shows at its bottom-left pixel when texture
// `name` is sampled at the centre of texel (x, y), y counted from the top row
// of the picture as t = 0.
Bytes SampleTexel(const GlTestWindow& window, GLuint name, const TextureImage& image, int x, int y);

// Whether `image` is the all-zero record a loader was given.
bool IsUntouched(const TextureImage& image);
