// The OpenGL 1.1 calls of GL/gl.h: those WebGL has are passed on (after
// drawing what is gathered, where they change how it would draw); the
// fixed-function ones work on the state in FixedFunction.
#include <GL/gl.h>
#include <webgl/webgl1.h>

#include <cstring>
#include <vector>

#include "platform/web/gl/FixedFunction.h"

using webgl::FixedFunction;
using webgl::Matrix4;

namespace {

// Anything that alters how quads come out calls this before the alteration, so that those already
// gathered are drawn under the state they were given with. It hands back the state, which lets a
// caller flush and store in one expression.
FixedFunction& Flushed() {
  FixedFunction& state = FixedFunction::Current();
  state.Flush();
  return state;
}

bool IsClipPlane(GLenum cap) { return cap == GL_CLIP_PLANE0 || cap == GL_CLIP_PLANE1; }

// Texturing and the two clip planes are not WebGL capabilities, so they are kept as flags in the
// state; four others go on to WebGL, and the rest are dropped without an error.
void SetCapability(GLenum cap, bool on) {
  FixedFunction& state = Flushed();
  if (cap == GL_TEXTURE_2D) {
    state.texturing = on;
  } else if (IsClipPlane(cap)) {
    // The plane's number is its distance from the first one: GL_CLIP_PLANE1 gives index 1.
    state.clipEnabled[cap - GL_CLIP_PLANE0] = on;
  } else if (cap == GL_BLEND || cap == GL_CULL_FACE || cap == GL_DEPTH_TEST || cap == GL_SCISSOR_TEST) {
    on ? emscripten_glEnable(cap) : emscripten_glDisable(cap);
  }
  // GL_LIGHTING is never on here, so turning it off changes nothing.
}

}  // namespace

extern "C" {

// The comma fixes the order: quads given before the clear are drawn first and then wiped, instead
// of appearing on top of the cleared picture.
void glClear(GLbitfield mask) { Flushed(), emscripten_glClear(mask); }
// No flush here or for the clear depth: both values matter only to a later glClear, not to
// gathered quads.
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { emscripten_glClearColor(r, g, b, a); }
void glClearDepth(GLclampd depth) { emscripten_glClearDepthf(static_cast<float>(depth)); }
// A WebGL page draws into its back buffer and reads from it until the
// browser shows it: there is nothing to choose.
void glDrawBuffer(GLenum) {}
void glReadBuffer(GLenum) {}
void glFlush(void) { Flushed(), emscripten_glFlush(); }

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  FixedFunction& state = Flushed();
  // This copy answers GL_VIEWPORT in glGetIntegerv without a call to WebGL.
  state.viewport = {x, y, width, height};
  emscripten_glViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  Flushed(), emscripten_glScissor(x, y, width, height);
}

void glEnable(GLenum cap) { SetCapability(cap, true); }
void glDisable(GLenum cap) { SetCapability(cap, false); }
void glHint(GLenum, GLenum) {}  // WebGL interpolates in perspective always

void glDepthFunc(GLenum func) {
  Flushed().depthFunc = func;
  emscripten_glDepthFunc(func);
}
void glBlendFunc(GLenum source, GLenum destination) {
  Flushed(), emscripten_glBlendFunc(source, destination);
}
void glCullFace(GLenum mode) { Flushed(), emscripten_glCullFace(mode); }
void glFrontFace(GLenum mode) { Flushed(), emscripten_glFrontFace(mode); }

void glClipPlane(GLenum plane, const GLdouble* equation) {
  if (!IsClipPlane(plane) || !equation) return;
  FixedFunction& state = Flushed();
  // OpenGL keeps the plane in eye space, as the model-view matrix of this
  // moment takes it.
  state.modelView.back().CarryPlane(equation, &state.clipPlane[plane - GL_CLIP_PLANE0]);
}

void glGetIntegerv(GLenum pname, GLint* params) {
  FixedFunction& state = FixedFunction::Current();
  switch (pname) {
    case GL_VIEWPORT:
      // Copies x, y, width and height at once, so params needs room for all four.
      std::memcpy(params, state.viewport.data(), sizeof state.viewport);
      return;
    case GL_MATRIX_MODE:
      *params = static_cast<GLint>(state.matrixMode);
      return;
    // The size counts the current matrix too, so one push on a stack of one reports 2.
    case GL_MODELVIEW_STACK_DEPTH:
      *params = static_cast<GLint>(state.modelView.size());
      return;
    case GL_DEPTH_FUNC:
      *params = static_cast<GLint>(state.depthFunc);
      return;
    case GL_TEXTURE_BINDING_2D:
      *params = static_cast<GLint>(state.boundTexture);
      return;
    default:
      emscripten_glGetIntegerv(pname, params);
  }
}

void glGetDoublev(GLenum pname, GLdouble* params) {
  FixedFunction& state = FixedFunction::Current();
  const Matrix4* matrix = pname == GL_MODELVIEW_MATRIX    ? &state.modelView.back()
                          : pname == GL_PROJECTION_MATRIX ? &state.projection.back()
                                                          : nullptr;
  // Any other name leaves params as the caller had it.
  if (!matrix) return;
  for (int i = 0; i < 16; ++i) params[i] = matrix->m[i];
}

void glMatrixMode(GLenum mode) {
  if (mode == GL_MODELVIEW || mode == GL_PROJECTION) FixedFunction::Current().matrixMode = mode;
}
void glLoadIdentity(void) {
  FixedFunction& state = FixedFunction::Current();
  // A new projection would move quads already gathered, so they are drawn first; a model-view
  // change here, as in glPopMatrix, leaves them gathered.
  if (state.matrixMode == GL_PROJECTION) state.Flush();
  state.Top() = Matrix4::Identity();
}
void glPushMatrix(void) {
  FixedFunction& state = FixedFunction::Current();
  // The new top equals the old one, so nothing gathered is affected and no flush is needed.
  state.Stack().push_back(state.Top());
}
void glPopMatrix(void) {
  FixedFunction& state = FixedFunction::Current();
  // The last matrix has to stay, because glGetDoublev and glClipPlane read the top without
  // checking for an empty stack.
  if (state.Stack().size() < 2) return;  // a stack underflow, which OpenGL ignores
  if (state.matrixMode == GL_PROJECTION) state.Flush();
  state.Stack().pop_back();
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  FixedFunction::Current().MultiplyTop(Matrix4::Translation(x, y, z));
}
void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  FixedFunction::Current().MultiplyTop(Matrix4::Rotation(angle, x, y, z));
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  FixedFunction::Current().MultiplyTop(Matrix4::Scaling(x, y, z));
}

void glBegin(GLenum mode) {
  FixedFunction& state = FixedFunction::Current();
  // Only quads are gathered: under any other mode inBegin stays false and glVertex3f drops the
  // vertices.
  state.inBegin = mode == GL_QUADS;
  state.quad.clear();
}
// Asks for no flush itself, so finished quads can wait across several glBegin and glEnd pairs.
void glEnd(void) {
  FixedFunction& state = FixedFunction::Current();
  state.inBegin = false;
  state.quad.clear();  // an unfinished quad draws nothing
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  FixedFunction& state = FixedFunction::Current();
  if (state.inBegin) state.AddVertex(x, y, z);
}
// AddVertex is given a position alone, so the coordinates and the colour must be set before the
// vertex they belong to; they stay in force until set again.
void glTexCoord2f(GLfloat s, GLfloat t) {
  FixedFunction& state = FixedFunction::Current();
  state.s = s;
  state.t = t;
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { FixedFunction::Current().color = {r, g, b, a}; }

void glGenTextures(GLsizei n, GLuint* textures) { emscripten_glGenTextures(n, textures); }
void glBindTexture(GLenum target, GLuint texture) {
  // The name is also the key under which glTexImage2D files the texture's format.
  Flushed().boundTexture = texture;
  emscripten_glBindTexture(target, texture);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  // Clamping to the border colour is not WebGL's; the edge is the nearest.
  if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP)
    param = GL_CLAMP_TO_EDGE;
  Flushed(), emscripten_glTexParameteri(target, pname, param);
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  // Enum values are small enough for a float to hold exactly: GL_LINEAR arrives as 9729.0 and is
  // cast back to 9729.
  glTexParameteri(target, pname, static_cast<GLint>(param));
}
void glTexEnvf(GLenum, GLenum, GLfloat) {}  // modulate is the only mode drawn

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  // Gathered quads may still use the image about to be replaced, so they are drawn first.
  FixedFunction& state = Flushed();
  // WebGL 1 takes an internal format only if it is the pixels' format.
  (void)internalformat;
  emscripten_glTexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type,
                          pixels);
  // Only the base level sets the recorded format; smaller levels leave it alone.
  if (level == 0) state.textureFormats[state.boundTexture] = format;
}

void glPixelStorei(GLenum pname, GLint param) {
  // Remembered because glReadPixels changes the pack alignment for its own read and must put it
  // back.
  if (pname == GL_PACK_ALIGNMENT) FixedFunction::Current().packAlignment = param;
  emscripten_glPixelStorei(pname, param);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels) {
  FixedFunction& state = Flushed();
  // Empty and negative sizes also go straight to WebGL, which keeps negative numbers out of the
  // size_t arithmetic below.
  if (format == GL_RGBA || width <= 0 || height <= 0) {
    emscripten_glReadPixels(x, y, width, height, format, type, pixels);
    return;
  }
  if (format != GL_RGB || type != GL_UNSIGNED_BYTE) return;
  // WebGL reads RGBA only: read that, then pack the rows as asked.
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  // Rows of four-byte pixels are already multiples of 4, so the read adds no padding and fills
  // rgba exactly. With an alignment of 8, a row 3 pixels wide would take 16 bytes instead of 12.
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
  emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, state.packAlignment);
  // Falling back to 1 avoids a division by zero in the rounding.
  const size_t alignment = state.packAlignment > 0 ? static_cast<size_t>(state.packAlignment) : 1;
  // Rounds a row up to the alignment: 5 pixels are 15 bytes, and with an alignment of 4, (15 + 3)
  // / 4 * 4 gives 16. The padding byte is skipped, not written.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
  auto* out = static_cast<unsigned char*>(pixels);
  for (GLsizei row = 0; row < height; ++row) {
    const unsigned char* from = rgba.data() + static_cast<size_t>(row) * width * 4;
    unsigned char* to = out + row * rowBytes;
    for (GLsizei i = 0; i < width; ++i) {
      to[i * 3] = from[i * 4];
      to[i * 3 + 1] = from[i * 4 + 1];
      to[i * 3 + 2] = from[i * 4 + 2];
    }
  }
}

}  // extern "C"
