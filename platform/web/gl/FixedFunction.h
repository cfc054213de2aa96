#pragma once
// The fixed-function state that WebGL 1 lacks, kept per context: the matrix
// stacks, the current colour and texture coordinate, the two user clip
// planes, which texture is bound and of what format, and the quads gathered
// since the last draw. Quads are taken into eye space as they are given, so
// the model-view matrix may change freely between them; anything else that
// changes how they draw first sends what is gathered (Flush).
#include <GL/gl.h>

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/web/gl/Matrix4.h"

namespace webgl {

// One gathered vertex: eye-space position, texture coordinate, colour.
struct EyeVertex {
  std::array<float, 4> eye;
  float s, t;
  std::array<float, 4> color;
};

struct FixedFunction {
  int context = 0;  // the WebGL context this state belongs to

  std::vector<Matrix4> modelView{Matrix4::Identity()};
  std::vector<Matrix4> projection{Matrix4::Identity()};
  GLenum matrixMode = GL_MODELVIEW;

  std::array<float, 4> color{1, 1, 1, 1};
  float s = 0, t = 0;
  bool inBegin = false;
  std::vector<EyeVertex> quad;  // the quad being given, up to four vertices
  std::vector<EyeVertex> triangles;

  bool texturing = false;
  std::array<bool, 2> clipEnabled{false, false};
  std::array<std::array<float, 4>, 2> clipPlane{};
  GLuint boundTexture = 0;
  std::unordered_map<GLuint, GLenum> textureFormats;
  GLint packAlignment = 4;
  std::array<GLint, 4> viewport{0, 0, 0, 0};
  GLenum depthFunc = 0x0201;  // GL_LESS
  // The raster position in window coordinates, and whether it is valid.
  float rasterX = 0, rasterY = 0;
  bool rasterValid = true;
  // The texture glCopyPixels copies through, made on first use.
  GLuint copyTexture = 0;

  // The shader program and vertex buffer, made on first use.
  GLuint program = 0;
  GLuint buffer = 0;
  struct {
    GLint projection, textured, alphaTexture, clip0, clip1, plane0, plane1, sampler;
  } uniforms{};
  struct {
    GLint eye, texCoord, color;
  } attributes{};

  // The state of the context that is current, fresh for a new context.
  static FixedFunction& Current();

  std::vector<Matrix4>& Stack() { return matrixMode == GL_PROJECTION ? projection : modelView; }
  Matrix4& Top() { return Stack().back(); }
  void MultiplyTop(const Matrix4& right) {
    if (matrixMode == GL_PROJECTION) Flush();
    Top() = Top() * right;
  }

  void AddVertex(float x, float y, float z);
  // Draws the gathered triangles with the current state.
  void Flush();

 private:
  bool EnsureProgram();
};

}  // namespace webgl
