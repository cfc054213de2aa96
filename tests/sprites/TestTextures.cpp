/*
 * Builds small textures in memory and uploads them to the current OpenGL context. Each maker fills
 * a byte vector row by row, the first row being t = 0, and hands it to Upload, which returns the
 * new texture name. The caller owns that name, and the texture is left bound.
 */
#include "tests/sprites/TestTextures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprites/AtlasTile.h"

namespace {

// The format serves as both internal and pixel format, so texels must hold width * height pixels
// of it. Rows must be a multiple of 4 bytes long under OpenGL's default unpack alignment; 64 * 4,
// 256 * 4 and 512 are.
GLuint Upload(GLenum format, int width, int height, const std::vector<uint8_t>& texels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The default minifying filter needs mipmaps; with level 0 alone the texture would be
  // incomplete.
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
      // Over x and y from 0 to 63 the channels stay between 40 and 230, so no texel is black or
      // wraps past 255.
      texels.push_back(static_cast<uint8_t>(40 + 3 * x));
      texels.push_back(static_cast<uint8_t>(40 + 3 * y));
      texels.push_back(static_cast<uint8_t>(230 - 2 * x - y));
      texels.push_back(255);
    }
  }
  return Upload(GL_RGBA, size, size, texels);
}

GLuint MakeSoftTileAtlas() {
  const int size = 256;
  const double texel = 1024.0 / size;  // the tile table's units per texel
  const double falloff = 64;           // a quarter of a square tile
  std::vector<uint8_t> texels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) * texel, v = (y + 0.5) * texel;
      double inside = 0;  // distance to the border of the tile holding (u, v)
      for (const AtlasTile& tile : AtlasTileTable) {
        // Negative when (u, v) lies outside this tile, so a texel in no tile keeps inside at 0 and
        // becomes fully transparent.
        const double d =
            std::min({u - tile.x, tile.x + tile.width - u, v - tile.y, tile.y + tile.height - v});
        inside = std::max(inside, d);
      }
      const double ramp = std::min(inside / falloff, 1.0);
      texels.push_back(static_cast<uint8_t>(60 + 0.6 * x));
      texels.push_back(static_cast<uint8_t>(60 + 0.6 * y));
      texels.push_back(static_cast<uint8_t>(220 - 0.4 * x - 0.2 * y));
      // A smoothstep curve, flat at both ends: 32 units from the border gives ramp 0.5 and opacity
      // 0.25 * 2 = 0.5, stored as 127.
      texels.push_back(static_cast<uint8_t>(255 * ramp * ramp * (3 - 2 * ramp)));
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
