// glRasterPos2f and glCopyPixels of colour: WebGL 1 copies the framebuffer
// only into a texture, so the pixels go through one and come back as a quad
// that covers the target exactly, texel for pixel, with the current
// fragment operations (blending, scissor) as glCopyPixels has them.
#include <GL/gl.h>
#include <webgl/webgl1.h>

#include <array>

#include "platform/web/gl/FixedFunction.h"

using webgl::FixedFunction;
using webgl::Matrix4;

extern "C" {

void glRasterPos2f(GLfloat x, GLfloat y) {
  FixedFunction& state = FixedFunction::Current();
  const std::array<float, 4> clip = (state.projection.back() * state.modelView.back()).Transform(x, y, 0);
  state.rasterValid = clip[3] > 0;
  for (int i = 0; i < 3 && state.rasterValid; ++i)
    state.rasterValid = clip[i] >= -clip[3] && clip[i] <= clip[3];
  if (!state.rasterValid) return;
  const std::array<GLint, 4>& v = state.viewport;
  state.rasterX = v[0] + (clip[0] / clip[3] + 1) * v[2] / 2;
  state.rasterY = v[1] + (clip[1] / clip[3] + 1) * v[3] / 2;
}

void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) {
  FixedFunction& state = FixedFunction::Current();
  if (type != GL_COLOR || width <= 0 || height <= 0 || !state.rasterValid) return;
  state.Flush();
  if (state.copyTexture == 0) emscripten_glGenTextures(1, &state.copyTexture);
  emscripten_glBindTexture(GL_TEXTURE_2D, state.copyTexture);
  // Any size, as WebGL 1 allows it: no mipmaps, clamped, nearest texels.
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 0x2600 /* GL_NEAREST */);
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 0x2600);
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  emscripten_glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, width, height, 0);

  // The quad of the target in a viewport of its own, with nothing of the
  // fixed-function state of the moment but the fragment operations.
  const FixedFunction saved = state;
  const GLint targetX = static_cast<GLint>(state.rasterX);
  const GLint targetY = static_cast<GLint>(state.rasterY);
  emscripten_glViewport(targetX, targetY, width, height);
  state.projection.back() = Matrix4::Identity();
  state.modelView.back() = Matrix4::Identity();
  state.texturing = true;
  state.boundTexture = state.copyTexture;
  state.textureFormats[state.copyTexture] = GL_RGBA;
  state.clipEnabled = {false, false};
  state.color = {1, 1, 1, 1};
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& corner : corners) {
    state.s = (corner[0] + 1) / 2;
    state.t = (corner[1] + 1) / 2;
    state.AddVertex(corner[0], corner[1], 0);
  }
  // Drawn whichever faces are culled.
  const bool culling = emscripten_glIsEnabled(GL_CULL_FACE);
  emscripten_glDisable(GL_CULL_FACE);
  state.Flush();
  if (culling) emscripten_glEnable(GL_CULL_FACE);

  const GLuint copyTexture = state.copyTexture;
  state = saved;
  state.copyTexture = copyTexture;
  emscripten_glBindTexture(GL_TEXTURE_2D, state.boundTexture);
  const std::array<GLint, 4>& v = state.viewport;
  emscripten_glViewport(v[0], v[1], v[2], v[3]);
}

}  // extern "C"
