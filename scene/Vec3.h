#pragma once
#include <cmath>

// A point or direction in world units, single precision.
struct Vec3 {
  float x, y, z;

  Vec3() : x(0), y(0), z(0) {}
  Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  // Each component's difference is computed in double and stored as float.
  Vec3 Minus(const Vec3& other) const {
    return Vec3(static_cast<float>(double(x) - double(other.x)),
                static_cast<float>(double(y) - double(other.y)),
                static_cast<float>(double(z) - double(other.z)));
  }

  double Length() const { return std::sqrt(double(x) * x + double(y) * y + double(z) * z); }
};
