/*
 * Builds the matrices behind the fixed-function and GLU calls and does the arithmetic on them. The
 * builders return a fresh matrix, which the caller multiplies onto the right of its current one,
 * so the newest matrix acts on a point first. Points go forward through Transform, while planes go
 * through the inverse in CarryPlane. No state is kept here, so the functions can be called in
 * whatever order.
 */
#include "platform/web/gl/Matrix4.h"

#include <cmath>

namespace webgl {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Invert a 4x4 in double precision by Gauss-Jordan with partial pivoting.
bool Invert(const Matrix4& matrix, double inverse[16]) {
  // The left half starts as the matrix and the right half as the identity. Row steps that turn the
  // left into the identity turn the right into the inverse.
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = matrix.At(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // The largest entry left in the column becomes the pivot, which keeps the factors small and
    // rounding errors with them.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted.
    if (a[pivot][c] == 0.0) return false;
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double scale = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= scale;
    // Rows above the pivot are cleared as well as those below, so no back substitution is needed.
    for (int r = 0; r < 4; ++r) {
      if (r == c || a[r][c] == 0.0) continue;
      const double factor = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inverse[c * 4 + r] = a[r][c + 4];
  return true;
}

}  // namespace

Matrix4 Matrix4::Translation(float x, float y, float z) {
  Matrix4 t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  return t;
}

Matrix4 Matrix4::Rotation(float degrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // An axis of no length gives no direction to turn about, and dividing by it would fill the
  // matrix with NaN.
  if (length == 0.0f) return Identity();
  x /= length;
  y /= length;
  z /= length;
  const float radians = static_cast<float>(degrees * kPi / 180.0);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  const float k = 1.0f - c;
  // Each group of four values below is a column. For 90 degrees about z, c is 0 and s and k are 1,
  // so the first column is (0, 1, 0, 0): x turns onto y.
  Matrix4 r;
  r.m = {x * x * k + c,
         y * x * k + z * s,
         x * z * k - y * s,
         0,
         x * y * k - z * s,
         y * y * k + c,
         y * z * k + x * s,
         0,
         x * z * k + y * s,
         y * z * k - x * s,
         z * z * k + c,
         0,
         0,
         0,
         0,
         1};
  return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z) {
  Matrix4 s;
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  return s;
}

// Maps the near plane to depth -1 and the far plane to 1 after the divide. With 90 degrees, aspect
// 1, near 1 and far 3, the depth terms are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives
// 3 over w = 3.
Matrix4 Matrix4::Perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
  const double radians = fovyDegrees / 2 * kPi / 180.0;
  const double deltaZ = zFar - zNear;
  const double sine = std::sin(radians);
  if (deltaZ == 0 || sine == 0 || aspect == 0) return Identity();
  const double cotangent = std::cos(radians) / sine;
  Matrix4 p;
  p.m = {static_cast<float>(cotangent / aspect),
         0,
         0,
         0,
         0,
         static_cast<float>(cotangent),
         0,
         0,
         0,
         0,
         static_cast<float>(-(zFar + zNear) / deltaZ),
         -1,
         0,
         0,
         static_cast<float>(-2 * zNear * zFar / deltaZ),
         0};
  return p;
}

Matrix4 Matrix4::LookAt(const double eye[3], const double center[3], const double up[3]) {
  double forward[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
  auto normalize = [](double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of becoming NaN.
    if (length == 0) return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
  };
  auto cross = [](const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  normalize(forward);
  double side[3];
  cross(forward, up, side);
  // The cross product is shorter than one unless up is square to the view. Once side is unit
  // length, upright comes out so too and needs no scaling.
  normalize(side);
  double upright[3];
  cross(side, forward, upright);
  Matrix4 view;
  view.m = {static_cast<float>(side[0]),
            static_cast<float>(upright[0]),
            static_cast<float>(-forward[0]),
            0,
            static_cast<float>(side[1]),
            static_cast<float>(upright[1]),
            static_cast<float>(-forward[1]),
            0,
            static_cast<float>(side[2]),
            static_cast<float>(upright[2]),
            static_cast<float>(-forward[2]),
            0,
            0,
            0,
            0,
            1};
  return view *
         Translation(static_cast<float>(-eye[0]), static_cast<float>(-eye[1]), static_cast<float>(-eye[2]));
}

Matrix4 Matrix4::operator*(const Matrix4& right) const {
  Matrix4 product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(r, k) * right.At(k, c);
      product.m[c * 4 + r] = sum;
    }
  }
  return product;
}

// The fourth component is returned undivided; after a projection the caller has to divide by it.
std::array<float, 4> Matrix4::Transform(float x, float y, float z) const {
  std::array<float, 4> out;
  for (int r = 0; r < 4; ++r) out[r] = At(r, 0) * x + At(r, 1) * y + At(r, 2) * z + At(r, 3);
  return out;
}

// Multiplying by the inverse keeps the plane's value at each moved point. Under a translation of 5
// along x, the plane (1, 0, 0, 0) becomes (1, 0, 0, -5), still zero at the moved origin. On
// failure the output is left untouched.
bool Matrix4::CarryPlane(const double equation[4], std::array<float, 4>* carried) const {
  double inverse[16];
  if (!Invert(*this, inverse)) return false;
  for (int c = 0; c < 4; ++c) {
    double sum = 0;
    for (int r = 0; r < 4; ++r) sum += equation[r] * inverse[c * 4 + r];
    (*carried)[c] = static_cast<float>(sum);
  }
  return true;
}

}  // namespace webgl
