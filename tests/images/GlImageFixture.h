#pragma once
// A small GL context for each test, and read-back of
// textures as OpenGL holds them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "images/TextureImage.h"
#include "tests/images/ImageTestSupport.h"
#include "tests/support/GlTestWindow.h"

class GlImageFixture : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window.Open(64, 64)); }

  GlTestWindow window;
};

// Level 0 of texture `name` in `format`, rows in upload order, tightly packed.
Bytes ReadTexture(GLuint name, GLenum format);
GLint TextureParameter(GLuint name, GLenum parameter);
GLint TextureLevelParameter(GLuint name, GLenum parameter);

// Row `row` of a tightly packed picture `width` pixels wide.
Bytes PictureRow(const Bytes& picture, int width, size_t bytesPerPixel, int row);

// Whether `image` is the all-zero record a loader was given.
bool IsUntouched(const TextureImage& image);
