#include "tests/sprites/TestTextures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

GLuint Upload(GLenum format, int width, int height, const std::vector<uint8_t>& texels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
  return name;
}

}  // namespace

GLuint MakeGradientAtlas() {
  const int size = 64;
  std::vector<uint8_t> texels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      texels.push_back(static_cast<uint8_t>(40 + 3 * x));
      texels.push_back(static_cast<uint8_t>(40 + 3 * y));
      texels.push_back(static_cast<uint8_t>(230 - 2 * x - y));
      texels.push_back(255);
    }
  }
  return Upload(GL_RGBA, size, size, texels);
}

GLuint MakeHalfLogoMask() {
  const int width = 512, height = 32;
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height, 0);
  for (size_t i = 0; i < texels.size() / 2; ++i) texels[i] = 255;
  return Upload(GL_ALPHA, width, height, texels);
}
