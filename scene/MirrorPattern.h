#pragma once
#include "scene/Vec3.h"

// The geometry of one kaleidoscope wedge: its angle, how many wedges fill the
// circle, the two edge points at radius 4 and the clip planes that cut the
// drawing to the wedge. Plain data, filled completely by Build.
struct MirrorPattern {
  float wedgeAngle;
  int wedgeCount;
  Vec3 apex;
  Vec3 edgeA;
  Vec3 edgeB;
  float chordLength;
  double clipPlane0[4];
  double clipPlane1[4];

  void Build(float wedgeAngle);
};
