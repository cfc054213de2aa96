/*
 * Reads textures and their parameters back from the current GL context, so tests can compare them
 * with reference decodes byte for byte. Each reader binds the texture it is given and leaves it
 * bound, so a caller that needs another binding must set it again.
 */
#include "tests/images/GlImageFixture.h"

Bytes ReadTexture(GLuint name, GLenum format) {
  glBindTexture(GL_TEXTURE_2D, name);
  const size_t components = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
  Bytes texels(static_cast<size_t>(TextureLevelParameter(name, GL_TEXTURE_WIDTH)) *
               TextureLevelParameter(name, GL_TEXTURE_HEIGHT) * components);
  // GL pads rows to multiples of four bytes by default, which would overrun this tightly sized
  // buffer: an RGB row of 3 texels is 9 bytes but would be written as 12.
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

Bytes PictureRow(const Bytes& picture, int width, size_t bytesPerPixel, int row) {
  const size_t length = static_cast<size_t>(width) * bytesPerPixel;
  const auto start = picture.begin() + static_cast<std::ptrdiff_t>(length * row);
  return Bytes(start, start + static_cast<std::ptrdiff_t>(length));
}

bool IsUntouched(const TextureImage& image) {
  return !image.pixels && image.bitsPerPixel == 0 && image.width == 0 && image.height == 0 &&
         image.glName == 0;
}
