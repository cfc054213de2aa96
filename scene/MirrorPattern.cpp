#include "scene/MirrorPattern.h"

#include <cmath>

namespace {

// The single-precision constants the geometry is defined with: 4.712385 is
// a hair off 3*pi/2, 0.01745328 a hair off pi/180.
constexpr double kEdgeARadians = double(4.712385f);
constexpr double kDegreesToRadians = double(0.01745328f);
constexpr double kRadius = 4.0;

}  // namespace

void MirrorPattern::Build(float angle) {
  const double a = angle;
  wedgeAngle = angle;

  const double quotient = 360.0 / a;
  const int whole = static_cast<int>(quotient);
  // Round up, but drop a leftover of at most half a degree.
  wedgeCount = whole + ((360.0 - whole * a) > 0.5 ? 1 : 0);

  apex = Vec3(0, 0, 0);
  edgeA = Vec3(static_cast<float>(kRadius * std::cos(kEdgeARadians)),
               static_cast<float>(kRadius * std::sin(kEdgeARadians)), 0);
  const double theta = (a + 270.0) * kDegreesToRadians;
  edgeB =
      Vec3(static_cast<float>(kRadius * std::cos(theta)), static_cast<float>(kRadius * std::sin(theta)), 0);
  chordLength = static_cast<float>(edgeA.Minus(edgeB).Length());

  clipPlane0[0] = 1;
  clipPlane0[1] = 0;
  clipPlane0[2] = 0;
  clipPlane0[3] = 0;
  const double phi = ((a + 270.0) - 90.0) * kDegreesToRadians;
  clipPlane1[0] = std::cos(phi);
  clipPlane1[1] = std::sin(phi);
  clipPlane1[2] = 0;
  clipPlane1[3] = 0;
}
