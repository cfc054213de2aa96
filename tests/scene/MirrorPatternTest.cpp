#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "scene/KaleidoscopeScene.h"
#include "scene/MirrorPattern.h"

namespace {

struct FixedPattern {
  int wedges;
  float angle;
  int count;
  double chord;
};

const FixedPattern kFixedPatterns[] = {
    {10, 36.0f, 10, 2.472135},      {12, 30.0f, 12, 2.070552}, {14, 25.714285f, 14, 1.780167},
    {16, 22.5f, 16, 1.560722},      {18, 20.0f, 18, 1.389185}, {20, 18.0f, 20, 1.251476},
    {22, 16.363636f, 22, 1.138519}, {24, 15.0f, 24, 1.044210},
};

}  // namespace

TEST(MirrorPattern, EightFixedPatterns) {
  for (const FixedPattern& fixed : kFixedPatterns) {
    SCOPED_TRACE(fixed.wedges);
    MirrorPattern pattern;
    const float angle = 360.0f / static_cast<float>(fixed.wedges);
    EXPECT_EQ(angle, fixed.angle);
    pattern.Build(angle);
    EXPECT_EQ(pattern.wedgeAngle, fixed.angle);
    EXPECT_EQ(pattern.wedgeCount, fixed.count);
    EXPECT_NEAR(pattern.chordLength, fixed.chord, 1e-5);
    EXPECT_NEAR(pattern.chordLength, 8 * std::sin(fixed.angle / 2 * M_PI / 180), 1e-4);
  }
}

// The scene's eight patterns in the order that the digits, the arrows and the random choice
// index them: 10 wedges first, two more at each step, 24 last; the first is current.
TEST(ScenePatterns, BuiltInOrderOfWedgeCount) {
  KaleidoscopeScene scene{};
  scene.BuildPatterns();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const FixedPattern& fixed = kFixedPatterns[i];
    EXPECT_EQ(scene.patterns[i].wedgeAngle, fixed.angle);
    EXPECT_EQ(scene.patterns[i].wedgeCount, fixed.count);
    EXPECT_NEAR(scene.patterns[i].chordLength, fixed.chord, 1e-5);
  }
  EXPECT_EQ(scene.currentPatternIndex, 0);
  EXPECT_EQ(scene.currentPattern, &scene.patterns[0]);
}

TEST(ScenePatterns, SelectionReducesTheIndexModuloEight) {
  const struct {
    int index, selected;
  } cases[] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {15, 7}, {-1, 7}, {-8, 0}, {-9, 7}};
  KaleidoscopeScene scene{};
  scene.BuildPatterns();
  for (const auto& c : cases) {
    scene.SelectPattern(c.index, false);
    EXPECT_EQ(scene.currentPatternIndex, c.selected) << c.index;
    EXPECT_EQ(scene.currentPattern, &scene.patterns[c.selected]) << c.index;
  }
}

TEST(MirrorPattern, WedgeCountRounding) {
  const struct {
    float angle;
    int count;
  } cases[] = {
      {33.0f, 11},  // 10 x 33 = 330 leaves 30: one more
      {32.7f, 11},  // 11 x 32.7 = 359.7 leaves 0.3: dropped
      {25.714285f, 14},
      {16.363636f, 22},
      {36.0f, 10},
      {15.6f, 24},  // 23 x 15.6 = 358.8 leaves 1.2: rounded up
      {360.0f, 1},
      {400.0f, 1},  // quotient below 1: k = 0, leftover 360 > 0.5
      // The edge: a leftover of exactly half a degree is dropped, 0.45 too.
      {22.46875f, 16},  // 16 x 22.46875 = 359.5 exactly
      {359.5f, 1},      // 1 x 359.5 leaves exactly 0.5
      {14.98125f, 24},  // 24 x 14.98125 leaves 0.45
      {179.775f, 2},    // 2 x 179.775 leaves 0.45
      {22.4375f, 17},   // 16 x 22.4375 = 359 leaves a whole degree
  };
  for (const auto& c : cases) {
    MirrorPattern pattern;
    pattern.Build(c.angle);
    EXPECT_EQ(pattern.wedgeCount, c.count) << c.angle;
  }
}

// The edges from the apex: both at radius 4, the first straight down (a
// hair off: 4.712385 rad is 3.8e-6 short of 3 pi / 2), the second the wedge
// angle counter-clockwise from it; each lies on its clip plane, whose normal
// is a unit vector in the picture's plane through the apex.
TEST(MirrorPattern, EdgesAndClipPlanesBoundTheWedge) {
  for (const FixedPattern& fixed : kFixedPatterns) {
    SCOPED_TRACE(fixed.wedges);
    MirrorPattern pattern;
    pattern.Build(fixed.angle);
    EXPECT_EQ(pattern.apex.x, 0.0f);
    EXPECT_EQ(pattern.apex.y, 0.0f);
    EXPECT_EQ(pattern.apex.z, 0.0f);
    EXPECT_NEAR(pattern.edgeA.x, -1.52e-5, 1e-6);
    EXPECT_FLOAT_EQ(pattern.edgeA.y, -4.0f);
    EXPECT_EQ(pattern.edgeA.z, 0.0f);
    EXPECT_EQ(pattern.edgeB.z, 0.0f);
    EXPECT_NEAR(std::hypot(pattern.edgeB.x, pattern.edgeB.y), 4.0, 1e-5);
    const double turn =
        std::atan2(double(pattern.edgeA.x) * pattern.edgeB.y - double(pattern.edgeA.y) * pattern.edgeB.x,
                   double(pattern.edgeA.x) * pattern.edgeB.x + double(pattern.edgeA.y) * pattern.edgeB.y);
    EXPECT_NEAR(turn * 180 / M_PI, fixed.angle, 1e-3);

    for (const double* plane : {pattern.clipPlane0, pattern.clipPlane1}) {
      EXPECT_NEAR(std::hypot(plane[0], plane[1]), 1.0, 1e-12);
      EXPECT_EQ(plane[2], 0.0);
      EXPECT_EQ(plane[3], 0.0);
    }
    EXPECT_NEAR(pattern.clipPlane0[0] * pattern.edgeA.x + pattern.clipPlane0[1] * pattern.edgeA.y, 0, 1e-4);
    EXPECT_NEAR(pattern.clipPlane1[0] * pattern.edgeB.x + pattern.clipPlane1[1] * pattern.edgeB.y, 0, 1e-4);
  }
}

// The two planes keep exactly the sector from 270 degrees counter-clockwise
// to 270 + a degrees.
TEST(MirrorPattern, ClipPlanesKeepTheWedge) {
  MirrorPattern pattern;
  pattern.Build(30.0f);
  auto kept = [&](double degrees) {
    const double r = degrees * M_PI / 180;
    const double x = std::cos(r), y = std::sin(r);
    const double* p0 = pattern.clipPlane0;
    const double* p1 = pattern.clipPlane1;
    return p0[0] * x + p0[1] * y >= 0 && p1[0] * x + p1[1] * y >= 0;
  };
  EXPECT_TRUE(kept(271));
  EXPECT_TRUE(kept(285));
  EXPECT_TRUE(kept(299));
  EXPECT_FALSE(kept(269));
  EXPECT_FALSE(kept(301));
  EXPECT_FALSE(kept(90));
}

// Whatever the record held before, Build leaves the same pattern in it.
TEST(MirrorPattern, RebuildingOverwritesEveryField) {
  MirrorPattern a, b;
  std::memset(static_cast<void*>(&a), 0xA5, sizeof a);
  std::memset(static_cast<void*>(&b), 0x5A, sizeof b);
  a.Build(36.0f);
  a.Build(15.0f);
  b.Build(15.0f);
  EXPECT_EQ(a.wedgeAngle, b.wedgeAngle);
  EXPECT_EQ(a.wedgeCount, b.wedgeCount);
  for (const auto& [name, left, right] :
       {std::tuple{"apex", a.apex, b.apex}, std::tuple{"edgeA", a.edgeA, b.edgeA},
        std::tuple{"edgeB", a.edgeB, b.edgeB}}) {
    EXPECT_EQ(left.x, right.x) << name;
    EXPECT_EQ(left.y, right.y) << name;
    EXPECT_EQ(left.z, right.z) << name;
  }
  EXPECT_EQ(a.chordLength, b.chordLength);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.clipPlane0[i], b.clipPlane0[i]) << "clipPlane0[" << i << "]";
    EXPECT_EQ(a.clipPlane1[i], b.clipPlane1[i]) << "clipPlane1[" << i << "]";
  }
}
