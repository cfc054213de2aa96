/*
 * Checks how the drawn mirror pattern moves from one wedge angle to another, frame by frame,
 * without a rendering context. SelectPattern changes the scene's current pattern and may start a
 * two-second eased transition at scene.time; each frame then asks patternTransition for the
 * pattern to draw. While the transition runs it gives its own scratch pattern at the eased angle,
 * and afterwards the current one, so the tests compare addresses as well as angles.
 */
#include <gtest/gtest.h>

#include "scene/SmoothStep.h"
#include "tests/scene/SceneFixture.h"

namespace {

class PatternTransitionTest : public testing::Test {
 protected:
  void SetUp() override {
    patternTransition = PatternTransition{};
    PrepareScene(scene);
  }

  // The pattern the frame at `time` draws.
  const MirrorPattern& FrameAt(float time) {
    // The time stays in the scene, so a SelectPattern that follows starts its transition at this
    // frame's time.
    scene.time = time;
    return patternTransition.Evaluate(*scene.currentPattern, scene.time);
  }

  // The result is narrowed to float once, at the end, because the tests compare it for exact
  // equality. From 36 to 15 at x = 0.75 the weight is 0.84375 and the angle 36 - 17.71875 =
  // 18.28125.
  static float Eased(float from, float to, double x) {
    return static_cast<float>(from + (3 - 2 * x) * x * x * (double(to) - from));
  }

  KaleidoscopeScene scene{};
};

}  // namespace

TEST(SmoothStep, Curve) {
  EXPECT_EQ(SmoothStep(0), 0);
  EXPECT_EQ(SmoothStep(1), 1);
  EXPECT_EQ(SmoothStep(0.5), 0.5);
  EXPECT_DOUBLE_EQ(SmoothStep(0.25), 0.15625);
}

TEST_F(PatternTransitionTest, WithoutTransitionDrawsCurrentPattern) {
  scene.SelectPattern(3, false);
  EXPECT_FALSE(patternTransition.active);
  EXPECT_EQ(&FrameAt(0.5f), &scene.patterns[3]);
}

TEST_F(PatternTransitionTest, EasesOverTwoSecondsThenDrawsCurrentPattern) {
  scene.time = 10.0f;
  scene.SelectPattern(7, true);  // 36 -> 15 degrees
  EXPECT_EQ(scene.currentPattern, &scene.patterns[7]);
  EXPECT_TRUE(patternTransition.active);
  EXPECT_EQ(patternTransition.duration, 2.0f);

  const double xs[] = {0.0, 0.25, 0.5, 0.75};
  for (double x : xs) {
    const MirrorPattern& drawn = FrameAt(static_cast<float>(10.0 + 2 * x));
    EXPECT_EQ(&drawn, &patternTransition.scratch);
    EXPECT_EQ(drawn.wedgeAngle, Eased(36, 15, x)) << x;
  }
  EXPECT_EQ(FrameAt(10.5f).wedgeAngle, 32.71875f);  // x = 0.25: 36 - 0.15625 * 21

  // The last frame draws exactly the target angle with the scratch pattern.
  const MirrorPattern& last = FrameAt(12.0f);
  EXPECT_EQ(&last, &patternTransition.scratch);
  EXPECT_EQ(last.wedgeAngle, 15.0f);
  EXPECT_EQ(last.wedgeCount, 24);
  EXPECT_FALSE(patternTransition.active);
  EXPECT_EQ(&FrameAt(12.04f), &scene.patterns[7]);
}

// Without the cap the curve at 3.5 would give (3 - 7) * 12.25 = -49 and an angle of 820 degrees.
TEST_F(PatternTransitionTest, LateFrameIsCappedAtTheTarget) {
  scene.SelectPattern(4, true);
  const MirrorPattern& drawn = FrameAt(7.0f);  // x = 3.5
  EXPECT_EQ(drawn.wedgeAngle, 20.0f);
  EXPECT_FALSE(patternTransition.active);
}

TEST_F(PatternTransitionTest, RestartBeginsAtTheAngleOnScreen) {
  scene.time = 0;
  scene.SelectPattern(7, true);  // 36 -> 15
  const float shown = FrameAt(1.0f).wedgeAngle;
  EXPECT_EQ(shown, 25.5f);
  scene.SelectPattern(0, true);  // back to 36, from 25.5, for a full 2 s
  EXPECT_EQ(patternTransition.fromAngle, 25.5f);
  EXPECT_EQ(patternTransition.toAngle, 36.0f);
  EXPECT_EQ(patternTransition.startTime, 1.0f);
  EXPECT_EQ(FrameAt(1.0f).wedgeAngle, 25.5f);
  EXPECT_EQ(FrameAt(2.0f).wedgeAngle, Eased(25.5f, 36, 0.5));
  EXPECT_EQ(FrameAt(3.0f).wedgeAngle, 36.0f);
  EXPECT_FALSE(patternTransition.active);
}

// The selection works out the old transition's angle itself and caps it as a frame does: uncapped,
// x = 2.5 would give a start of 298.5 degrees.
TEST_F(PatternTransitionTest, SelectionPastTheEndStartsFromTheOldTarget) {
  scene.SelectPattern(7, true);
  scene.time = 5.0f;  // x = 2.5, not yet evaluated by a frame
  scene.SelectPattern(3, true);
  EXPECT_EQ(patternTransition.fromAngle, 15.0f);
  EXPECT_EQ(patternTransition.toAngle, 22.5f);
}

TEST_F(PatternTransitionTest, SelectionWithoutTransitionLetsTheRunningOneFinish) {
  scene.SelectPattern(7, true);
  scene.time = 1.0f;
  scene.SelectPattern(2, false);
  EXPECT_EQ(scene.currentPattern, &scene.patterns[2]);
  EXPECT_EQ(FrameAt(1.0f).wedgeAngle, 25.5f);  // still on its way to 15
  EXPECT_EQ(FrameAt(2.0f).wedgeAngle, 15.0f);
  EXPECT_EQ(&FrameAt(2.1f), &scene.patterns[2]);  // then the jump
}

TEST_F(PatternTransitionTest, SameEndsToSameAngleButDrawsScratchUntilDone) {
  scene.SelectPattern(0, true);
  for (float t : {0.0f, 0.7f, 1.9f}) {
    const MirrorPattern& drawn = FrameAt(t);
    EXPECT_EQ(&drawn, &patternTransition.scratch);
    EXPECT_EQ(drawn.wedgeAngle, 36.0f);
  }
  // This frame ends the transition; without it the one at 2.5 would be the last and still draw the
  // scratch pattern.
  FrameAt(2.0f);
  EXPECT_EQ(&FrameAt(2.5f), &scene.patterns[0]);
}

// Ten wedges leave more than half a degree once the angle is below 35.95, which makes 11; eleven
// do so below about 32.68, which makes 12.
TEST_F(PatternTransitionTest, ScratchWedgeCountFollowsTheAngle) {
  scene.SelectPattern(1, true);  // 36 -> 30: counts 10, 11, 12
  bool sawEleven = false;
  for (int ms = 0; ms <= 2000; ms += 10) {
    const MirrorPattern& drawn = FrameAt(static_cast<float>(ms * double(0.001f)));
    EXPECT_GE(drawn.wedgeCount, 10);
    EXPECT_LE(drawn.wedgeCount, 12);
    sawEleven |= drawn.wedgeCount == 11;
  }
  EXPECT_TRUE(sawEleven);
}

TEST_F(PatternTransitionTest, IndexIsReducedModuloEight) {
  scene.SelectPattern(9, false);
  EXPECT_EQ(scene.currentPatternIndex, 1);
  EXPECT_EQ(scene.currentPattern, &scene.patterns[1]);
}
