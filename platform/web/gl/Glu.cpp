// The GLU calls over the matrix stacks: each multiplies the current matrix,
// as GLU's own do through glMultMatrixd.
#include <GL/glu.h>

#include "platform/web/gl/FixedFunction.h"

using webgl::FixedFunction;
using webgl::Matrix4;

extern "C" {

// Multiplies whichever stack glMatrixMode last chose. In projection mode MultiplyTop first draws
// the gathered quads, because the projection is applied only at the draw and they were given under
// the old one.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  FixedFunction::Current().MultiplyTop(Matrix4::Perspective(fovy, aspect, zNear, zFar));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
  const double eye[3] = {eyeX, eyeY, eyeZ};
  const double center[3] = {centerX, centerY, centerZ};
  const double up[3] = {upX, upY, upZ};
  FixedFunction::Current().MultiplyTop(Matrix4::LookAt(eye, center, up));
}

// Works from its arguments alone and never reads the kept stacks. With a view of {0, 0, 640, 480},
// a point that divides to (0, 0, 0) lands at (320, 240, 0.5).
GLint gluProject(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,
                 const GLint* view, GLdouble* winX, GLdouble* winY, GLdouble* winZ) {
  double in[4] = {objX, objY, objZ, 1.0};
  double eye[4], clip[4];
  for (int r = 0; r < 4; ++r)
    eye[r] = model[r] * in[0] + model[4 + r] * in[1] + model[8 + r] * in[2] + model[12 + r];
  for (int r = 0; r < 4; ++r)
    clip[r] = proj[r] * eye[0] + proj[4 + r] * eye[1] + proj[8 + r] * eye[2] + proj[12 + r] * eye[3];
  // Nothing can be divided by a w of zero, so the three outputs stay unwritten and the caller must
  // check the result.
  if (clip[3] == 0.0) return GL_FALSE;
  const double x = clip[0] / clip[3], y = clip[1] / clip[3], z = clip[2] / clip[3];
  *winX = view[0] + (x * 0.5 + 0.5) * view[2];
  *winY = view[1] + (y * 0.5 + 0.5) * view[3];
  *winZ = z * 0.5 + 0.5;
  return GL_TRUE;
}

}  // extern "C"
