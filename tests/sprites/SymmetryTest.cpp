#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene/PatternTransition.h"
#include "sprites/SpriteLayer.h"
#include "tests/sprites/GlSceneFixture.h"
#include "tests/sprites/TestTextures.h"

namespace {

constexpr int kSide = 256;
constexpr double kCentre = kSide / 2.0;
// Circles up to 0.8 of the half side stay clear of the logo strip, whose
// nearest corner, (3, -4.875) at depth 0, lies beyond the half side.
constexpr double kLargestRadius = 0.8 * kCentre;
constexpr int kTolerance = 8;

bool Close(const uint8_t* a, const uint8_t* b) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(a[c] - b[c]) > kTolerance) return false;
  }
  return true;
}

// How many pixels of the 3x3 block round (x, y) are close to `a`: 9 where
// the picture is flat, at least 1 where an edge lies within a pixel.
int CloseNear(const Frame& frame, const uint8_t* a, int x, int y) {
  int close = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (Close(a, frame.At(std::clamp(x + dx, 0, kSide - 1), std::clamp(y + dy, 0, kSide - 1)))) ++close;
    }
  }
  return close;
}

struct Comparison {
  double mirrorMismatch;    // against the left-right mirror about the centre
  double rotationMismatch;  // against the turn by two wedge angles
  double lit;               // share of the points that are not black
};

// The sample points lie on circles round the centre; only those where the
// picture is flat count, as the edges of the sprites carry too much
// rasterisation noise to compare after a turn.
Comparison Compare(const Frame& frame, double wedgeAngle) {
  int samples = 0, mirrorMisses = 0, rotationMisses = 0, lit = 0;
  const double turn = 2 * wedgeAngle * M_PI / 180.0;
  for (double radius = 6; radius <= kLargestRadius; radius += 4) {
    for (int step = 0; step < 360; ++step) {
      const double theta = step * M_PI / 180.0;
      const int x = static_cast<int>(kCentre + radius * std::cos(theta));
      const int y = static_cast<int>(kCentre + radius * std::sin(theta));
      const uint8_t* pixel = frame.At(x, y);
      if (CloseNear(frame, pixel, x, y) < 9) continue;
      ++samples;
      if (pixel[0] + pixel[1] + pixel[2] > 30) ++lit;
      if (CloseNear(frame, pixel, kSide - 1 - x, y) == 0) ++mirrorMisses;
      const int rx = static_cast<int>(kCentre + radius * std::cos(theta + turn));
      const int ry = static_cast<int>(kCentre + radius * std::sin(theta + turn));
      if (CloseNear(frame, pixel, rx, ry) == 0) ++rotationMisses;
    }
  }
  return {double(mirrorMisses) / samples, double(rotationMisses) / samples, double(lit) / samples};
}

class SymmetryTest : public GlSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenScene(kSide, kSide, 1000));
    scene->layer->textures->atlas.glName = MakeGradientAtlas();
  }
};

}  // namespace

// At clock 0 no sprite has expired yet, so no drift cycle can start a
// transition: every frame draws the selected pattern itself.
TEST_F(SymmetryTest, MirroredFramesHaveTheKaleidoscopesSymmetryAndUnmirroredOnesDoNot) {
  for (int pattern = 0; pattern < 8; ++pattern) {
    scene->SelectPattern(pattern, false);
    const double angle = scene->currentPattern->wedgeAngle;
    SCOPED_TRACE(testing::Message() << "wedge angle " << angle);

    RenderAt(0);
    ASSERT_FALSE(patternTransition.active);
    const Comparison on = Compare(ReadFrame(), angle);
    RenderAt(0, 0);
    const Comparison off = Compare(ReadFrame(), angle);
    EXPECT_GT(on.lit, 0.3) << "too little drawn to tell";
    EXPECT_LT(on.mirrorMismatch, 0.005);
    EXPECT_LT(on.rotationMismatch, 0.005);
    EXPECT_GT(off.mirrorMismatch, 0.2);
    EXPECT_GT(off.rotationMismatch, 0.2);
  }
}
