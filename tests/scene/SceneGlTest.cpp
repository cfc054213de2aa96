/*
 * Creates scenes in a real OpenGL window and reads the GL state back to see what creating,
 * resizing and rendering leave behind. Before each test the fixture opens the window, so that
 * Create has a context, and resets the global frame clock and pattern transition, so that the
 * test's first scene is the one that starts the clock. Expected matrices are computed from their
 * formulas, and the calendar supplies the seconds from which Create seeds the random choice of
 * pattern.
 */
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/TestClock.h"

namespace {

class SceneGlTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so no test makes its GL
    // calls without a context.
    ASSERT_TRUE(window.Open(320, 240));
    frameClock = FrameClock{};
    patternTransition = PatternTransition{};
  }

  static void ExpectMatrix(GLenum which, const double expected[16]) {
    double actual[16];
    glGetDoublev(which, actual);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
  }

  // gluPerspective(90, width / height, 1, 20), column-major, from its
  // definition, after a shift of the picture by a quarter pixel right and an
  // eighth of a pixel down, which keeps the wedge boundaries off the pixel
  // centres.
  static void Perspective(int width, int height, double m[16]) {
    // The tangent is of half the 90 degree field of view, so f is 1: at 1024 x 768 m[0] is 0.75
    // and m[5] is 1.
    const double f = 1.0 / std::tan(M_PI / 4), n = 1, far = 20;
    for (int i = 0; i < 16; ++i) m[i] = 0;
    m[0] = f / (double(width) / height);
    m[5] = f;
    // With w = -z the term becomes +0.5 / width after the division, and half the width in pixels
    // turns that into a quarter pixel; the height term likewise gives -0.125.
    m[8] = -0.5 / width;  // the shift in clip units, times the -1 that gives w
    m[9] = 0.25 / height;
    m[10] = (far + n) / (n - far);
    m[11] = -1;
    m[14] = 2 * far * n / (n - far);
  }

  static void ExpectViewport(int w, int h) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], w);
    EXPECT_EQ(viewport[3], h);
  }

  GlTestWindow window;
  TestCalendar calendar;
};

}  // namespace

TEST_F(SceneGlTest, CreateAndResizeSetViewportAndProjection) {
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(1024, 768));
  EXPECT_EQ(scene->viewportWidth, 1024);
  EXPECT_EQ(scene->viewportHeight, 768);
  ExpectViewport(1024, 768);
  double expected[16];
  Perspective(1024, 768, expected);
  ExpectMatrix(GL_PROJECTION_MATRIX, expected);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);

  scene->Resize(300, 200);
  ExpectViewport(300, 200);
  Perspective(300, 200, expected);
  ExpectMatrix(GL_PROJECTION_MATRIX, expected);

  // The screen centre, where the wedges meet, in window coordinates (the
  // matrices hold single-precision values).
  for (const auto& size : {std::pair<int, int>{300, 200}, {321, 241}}) {
    scene->Resize(size.first, size.second);
    // The frame puts the camera into the modelview matrix that gluProject needs. At a width of 321
    // the centre falls on 160.5, a pixel centre, and the shift moves it to 160.75.
    scene->RenderFrame(kRenderMirrored);
    double modelView[16], projection[16], x, y, z;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    ASSERT_TRUE(gluProject(0, 0, 0, modelView, projection, viewport, &x, &y, &z));
    EXPECT_NEAR(x, size.first / 2.0 + 0.25, 1e-4);
    EXPECT_NEAR(y, size.second / 2.0 - 0.125, 1e-4);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneGlTest, CreateSetsStartValuesAndDepthState) {
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
  EXPECT_EQ(scene->targetFps, 30);
  EXPECT_EQ(scene->sleepMs, 41);
  EXPECT_FALSE(scene->mirrorsOff);
  EXPECT_EQ(scene->fps, 50.0f);  // the first scene of the process starts the clock
  EXPECT_EQ(scene->time, 0.0f);
  EXPECT_EQ(scene->currentPattern, &scene->patterns[scene->currentPatternIndex]);
  EXPECT_FALSE(patternTransition.active);
  GLint depthFunc = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  EXPECT_EQ(depthFunc, GL_LEQUAL);

  std::unique_ptr<KaleidoscopeScene> later(KaleidoscopeScene::Create(320, 240));
  EXPECT_EQ(later->fps, 10.0f);
}

TEST_F(SceneGlTest, SeedIsCalendarSecondsModulo256) {
  // Seed 1: 41 is discarded, 18467 picks the pattern: 18467 / 32768 * 8 = 4.5.
  for (int64_t seconds : {1, 257, 1000000001 - 1000000001 % 256 + 1}) {
    // All three values leave 1 modulo 256, the last being 256 * 3906250 + 1. The calendar must be
    // set before Create, which takes the seed.
    calendar.Set(seconds);
    std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
    EXPECT_EQ(scene->currentPatternIndex, 4) << seconds;
  }
  calendar.Set(2);  // seed 2: 45, then 29216 -> 7.13
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
  EXPECT_EQ(scene->currentPatternIndex, 7);
}

TEST_F(SceneGlTest, RenderFrameLeavesCameraAndBalancedState) {
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
  for (uint32_t options : {kRenderMirrored, 0u}) {
    scene->RenderFrame(options);
    EXPECT_EQ(scene->mirrorsActive, options == kRenderMirrored);
    // gluLookAt from (0, 0, 5.5) at the origin: a translation by -5.5 in z.
    const double camera[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5.5, 1};
    ExpectMatrix(GL_MODELVIEW_MATRIX, camera);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    // GL state persists between frames: a clip plane left on would cut whatever is drawn next, and
    // a reflection reverses the winding, so the front face has to be back at counter-clockwise.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CCW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(SceneGlTest, MirrorsOffSwitchOverridesTheOption) {
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
  scene->ToggleMirrors();
  scene->RenderFrame(kRenderMirrored);
  EXPECT_FALSE(scene->mirrorsActive);
  scene->ToggleMirrors();
  scene->RenderFrame(kRenderMirrored);
  EXPECT_TRUE(scene->mirrorsActive);
}

TEST_F(SceneGlTest, DegenerateSizesLeaveLaterFramesSound) {
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(320, 240));
  // A height of 0 would divide by zero in the aspect ratio, a width of 0 in the shift, and
  // glViewport rejects negative sizes with GL_INVALID_VALUE.
  const int sizes[][2] = {{320, 0}, {0, 0}, {0, 240}, {-5, -5}};
  for (const auto& size : sizes) {
    scene->Resize(size[0], size[1]);
    scene->RenderFrame(kRenderMirrored);
    // Reading the error also clears it, so a failure is reported for the size that caused it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << size[0] << "x" << size[1];
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (double value : projection) EXPECT_TRUE(std::isfinite(value));
  }
  scene->Resize(320, 240);
  ExpectViewport(320, 240);
  double expected[16];
  Perspective(320, 240, expected);
  ExpectMatrix(GL_PROJECTION_MATRIX, expected);
}
