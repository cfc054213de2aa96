#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "sprites/SpriteLayer.h"
#include "tests/sprites/GlSceneFixture.h"
#include "tests/sprites/TestTextures.h"

namespace {

// Over a plain background with the atlas gone, only the strip is drawn; its
// own mask is opaque in the upper half, so the upper half shows the strip's
// colour at its full opacity and the lower half the background.
class LogoStripTest : public GlSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenScene(640, 480, 1000));
    scene->layer->textures->atlas.glName = 0;
    scene->layer->textures->logo.glName = MakeHalfLogoMask();
  }

  // Window pixel of a point of the strip in world units: the camera's
  // matrices are in place after a frame.
  static void Project(double x, double y, int* px, int* py) {
    double modelview[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(x, y, 0, modelview, projection, viewport, &wx, &wy, &wz);
    *px = static_cast<int>(wx);
    *py = static_cast<int>(wy);
  }

  // Background b (0 or 1) seen through the strip's upper and lower half.
  void RenderOver(float background, int64_t ms, uint32_t options, const uint8_t** upper,
                  const uint8_t** lower) {
    glClearColor(background, background, background, 1);
    RenderAt(ms, options);
    frame = ReadFrame();
    int x, y;
    Project(5.0, -5.0 + 0.0625, &x, &y);
    *upper = frame.At(x, y);
    Project(5.0, -5.0 - 0.0625, &x, &y);
    *lower = frame.At(x, y);
  }

  static void ExpectColour(const uint8_t* pixel, double r, double g, double b) {
    EXPECT_NEAR(pixel[0], r * 255, 2.0);
    EXPECT_NEAR(pixel[1], g * 255, 2.0);
    EXPECT_NEAR(pixel[2], b * 255, 2.0);
  }

  Frame frame;
};

}  // namespace

TEST_F(LogoStripTest, ColourSwingsFromYellowThroughGreyToBlueAtOneTenthOpacity) {
  const struct {
    int64_t ms;
    double p;
  } cases[] = {{0, 1.0}, {15708, 0.5}, {31416, 0.0}};  // t = 0, 5 pi, 10 pi
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const uint8_t *upper, *lower;
    RenderOver(0, c.ms, kRenderMirrored, &upper, &lower);
    ExpectColour(upper, 0.1 * c.p, 0.1 * c.p, 0.1 * (1 - c.p));
    ExpectColour(lower, 0, 0, 0);
    const int overBlack = upper[0] + upper[1] + upper[2];

    RenderOver(1, c.ms, kRenderMirrored, &upper, &lower);
    ExpectColour(upper, 0.9 + 0.1 * c.p, 0.9 + 0.1 * c.p, 0.9 + 0.1 * (1 - c.p));
    ExpectColour(lower, 1, 1, 1);
    // What the strip lets through of white less what it adds over black.
    const double opacity = 1.0 - (upper[0] + upper[1] + upper[2] - overBlack) / (3 * 255.0);
    EXPECT_LE(opacity, 0.1 + 2 / 255.0);
    EXPECT_GE(opacity, 0.1 - 2 / 255.0);
  }
}

TEST_F(LogoStripTest, DrawnOnceInTheSamePlaceWhateverThePatternAndMirrors) {
  for (int pattern = 0; pattern < 8; ++pattern) {
    for (uint32_t options : {kRenderMirrored, 0u}) {
      SCOPED_TRACE(testing::Message() << "pattern " << pattern << " options " << options);
      scene->SelectPattern(pattern, false);
      const uint8_t *upper, *lower;
      RenderOver(1, 0, options, &upper, &lower);
      ExpectColour(upper, 1, 1, 0.9);  // yellow at t = 0, drawn once
      ExpectColour(lower, 1, 1, 1);
    }
  }
}

TEST_F(LogoStripTest, FailedLogoDrawsNothing) {
  scene->layer->textures->logo.glName = 0;
  const uint8_t *upper, *lower;
  RenderOver(1, 0, kRenderMirrored, &upper, &lower);
  ExpectColour(upper, 1, 1, 1);
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    ASSERT_EQ(frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2], 3 * 255) << "pixel " << i / 4;
  }
}
