#include <GL/gl.h>

#include "images/PixelBuffer.h"
#include "images/TextureLoaders.h"

namespace {

GLenum FormatFor(int32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 8:
    case 16:
      return GL_ALPHA;
    case 24:
      return GL_RGB;
    default:
      return GL_RGBA;
  }
}

}  // namespace

bool UploadTexture(TextureImage& image) {
  glGenTextures(1, &image.glName);
  glBindTexture(GL_TEXTURE_2D, image.glName);
  // GL_CLAMP, not GL_CLAMP_TO_EDGE: the outermost texels blend with the
  // border colour under linear filtering, as the sprites' edges expect.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
  const GLenum format = FormatFor(image.bitsPerPixel);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
               GL_UNSIGNED_BYTE, image.pixels);
  ReleasePixels(image);
  return true;
}
