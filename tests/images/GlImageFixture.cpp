#include "tests/images/GlImageFixture.h"

GlTestWindow* GlImageFixture::window = nullptr;

void GlImageFixture::SetUpTestSuite() {
  window = new GlTestWindow();
  ASSERT_TRUE(window->Open(64, 64));
}

void GlImageFixture::TearDownTestSuite() {
  delete window;
  window = nullptr;
}

Bytes ReadTexture(GLuint name, GLenum format) {
  glBindTexture(GL_TEXTURE_2D, name);
  const size_t components = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
  Bytes texels(static_cast<size_t>(TextureLevelParameter(name, GL_TEXTURE_WIDTH)) *
               TextureLevelParameter(name, GL_TEXTURE_HEIGHT) * components);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return texels;
}

GLint TextureParameter(GLuint name, GLenum parameter) {
  glBindTexture(GL_TEXTURE_2D, name);
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
  return value;
}

GLint TextureLevelParameter(GLuint name, GLenum parameter) {
  glBindTexture(GL_TEXTURE_2D, name);
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
  return value;
}

Bytes SampleTexel(const GlTestWindow& window, GLuint name, const TextureImage& image, int x, int y) {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 64, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float s = (x + 0.5f) / image.width;
  const float t = (y + 0.5f) / image.height;
  glBegin(GL_QUADS);
  glTexCoord2f(s, t);
  glVertex2f(0, 0);
  glVertex2f(1, 0);
  glVertex2f(1, 1);
  glVertex2f(0, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glFinish();
  const std::vector<uint8_t> frame = window.ReadBackBuffer();
  return Bytes(frame.begin(), frame.begin() + 4);
}

bool IsUntouched(const TextureImage& image) {
  return !image.pixels && image.bitsPerPixel == 0 && image.width == 0 && image.height == 0 &&
         image.glName == 0;
}
