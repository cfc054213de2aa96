#include <gtest/gtest.h>

#include <cmath>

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

TEST(MirrorPattern, WedgeCountRounding) {
  const struct {
    float angle;
    int count;
  } cases[] = {
      {33.0f, 11},  // 10 x 33 = 330 leaves 30: one more
      {32.7f, 11},  // 11 x 32.7 = 359.7 leaves 0.3: dropped
      {25.714285f, 14}, {16.363636f, 22},
      {36.0f, 10},      {15.6f, 24},  // 23 x 15.6 = 358.8 leaves 1.2: rounded up
      {360.0f, 1},      {400.0f, 1},  // quotient below 1: k = 0, leftover 360 > 0.5
  };
  for (const auto& c : cases) {
    MirrorPattern pattern;
    pattern.Build(c.angle);
    EXPECT_EQ(pattern.wedgeCount, c.count) << c.angle;
  }
}

TEST(MirrorPattern, EdgesAndClipPlanes) {
  MirrorPattern pattern;
  pattern.Build(36.0f);
  EXPECT_EQ(pattern.apex.x, 0.0f);
  EXPECT_EQ(pattern.apex.y, 0.0f);
  // edgeA uses 4.712385 rad, a hair off straight down.
  EXPECT_FLOAT_EQ(pattern.edgeA.x, static_cast<float>(4 * std::cos(double(4.712385f))));
  EXPECT_NEAR(pattern.edgeA.x, -0.0000152, 1e-6);
  EXPECT_FLOAT_EQ(pattern.edgeA.y, -4.0f);
  EXPECT_EQ(pattern.edgeA.z, 0.0f);
  const double theta = (36.0 + 270.0) * double(0.01745328f);
  EXPECT_FLOAT_EQ(pattern.edgeB.x, static_cast<float>(4 * std::cos(theta)));
  EXPECT_FLOAT_EQ(pattern.edgeB.y, static_cast<float>(4 * std::sin(theta)));

  const double plane0[4] = {1, 0, 0, 0};
  const double phi = (36.0 + 180.0) * double(0.01745328f);
  const double plane1[4] = {std::cos(phi), std::sin(phi), 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pattern.clipPlane0[i], plane0[i]) << i;
    EXPECT_EQ(pattern.clipPlane1[i], plane1[i]) << i;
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

TEST(MirrorPattern, RebuildingOverwritesEveryField) {
  MirrorPattern a, b;
  a.Build(36.0f);
  a.Build(15.0f);
  b.Build(15.0f);
  EXPECT_EQ(a.wedgeCount, b.wedgeCount);
  EXPECT_EQ(a.chordLength, b.chordLength);
  EXPECT_EQ(a.edgeB.x, b.edgeB.x);
  EXPECT_EQ(a.clipPlane1[0], b.clipPlane1[0]);
}
