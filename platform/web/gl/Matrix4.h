#pragma once
// A 4 by 4 matrix as OpenGL keeps one: single precision, column by column
// (element (row r, column c) at m[c * 4 + r]), operations multiplying on the
// right as the fixed-function calls do.
#include <array>

namespace webgl {

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  static Matrix4 Translation(float x, float y, float z);
  static Matrix4 Rotation(float degrees, float x, float y, float z);
  static Matrix4 Scaling(float x, float y, float z);
  static Matrix4 Perspective(double fovyDegrees, double aspect, double zNear, double zFar);
  static Matrix4 LookAt(const double eye[3], const double center[3], const double up[3]);

  float At(int row, int column) const { return m[column * 4 + row]; }
  Matrix4 operator*(const Matrix4& right) const;
  // This matrix times the column (x, y, z, 1).
  std::array<float, 4> Transform(float x, float y, float z) const;
  // The plane (a row vector) that, in this matrix's output space, holds
  // exactly the points the given plane holds in its input space: the
  // equation times the inverse. False when the matrix cannot be inverted.
  bool CarryPlane(const double equation[4], std::array<float, 4>* carried) const;
};

}  // namespace webgl
