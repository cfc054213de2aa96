/*
 * Drives a scene's frame clock with hand-set millisecond times and checks the frame rate it
 * measures and the sleep it derives. Each tick stores the scene's time; once a second has passed
 * since the last measurement, the tick also computes fps from the frames counted and moves sleepMs
 * by half the gap between the 33 ms target interval and the interval of the previous rate. The
 * clock is global, so whether a scene is the first one started on it decides its initial fps.
 */
#include <gtest/gtest.h>

#include "tests/scene/SceneFixture.h"
#include "tests/support/TestClock.h"

namespace {

// A scene driven by a counter of 1000 ticks a second, read in milliseconds.
class FrameClockTest : public testing::Test {
 protected:
  // The clock outlives a test, so without a fresh one the first scene of the next test would count
  // as a later scene.
  void SetUp() override { frameClock = FrameClock{}; }

  // What the constructor does before and at the clock's start.
  static void StartScene(KaleidoscopeScene& scene) {
    PrepareScene(scene);
    // Start replaces this 10 with 50 only if the clock is not running yet, so the value left tells
    // the two cases apart.
    scene.fps = 10.0f;
    frameClock.Start(scene);
  }

  void TickAt(KaleidoscopeScene& scene, int64_t ms) {
    clock.Set(ms);
    frameClock.Tick(scene);
  }

  TestClock clock;
};

}  // namespace

TEST_F(FrameClockTest, FirstSceneStartsAtFiftyAndFirstMeasurementAddsSix) {
  KaleidoscopeScene scene{};
  StartScene(scene);
  EXPECT_EQ(scene.fps, 50.0f);
  for (int64_t ms = 100; ms < 1000; ms += 100) TickAt(scene, ms);
  EXPECT_EQ(scene.framesSinceFps, 9);
  EXPECT_EQ(scene.sleepMs, 41);
  TickAt(scene, 1000);  // the frame that measures is not counted
  EXPECT_EQ(scene.time, 1.0f);
  EXPECT_EQ(scene.fps, 9.0f);
  EXPECT_EQ(scene.framesSinceFps, 0);
  EXPECT_EQ(scene.lastFpsTime, 1.0f);
  EXPECT_EQ(scene.sleepMs, 47);  // 41 + (33 - 20) / 2
}

TEST_F(FrameClockTest, TimeHasMillisecondResolution) {
  KaleidoscopeScene scene{};
  StartScene(scene);
  TickAt(scene, 1);
  EXPECT_EQ(scene.time, static_cast<float>(1 * double(0.001f)));
  TickAt(scene, 123456);
  EXPECT_EQ(scene.time, static_cast<float>(123456 * double(0.001f)));
}

TEST_F(FrameClockTest, LaterSceneWithLateFirstFrameDropsToEightThenHolds) {
  KaleidoscopeScene first{};
  StartScene(first);
  TickAt(first, 500);

  KaleidoscopeScene later{};
  StartScene(later);  // the clock is already running: fps stays 10
  EXPECT_EQ(later.fps, 10.0f);
  // lastFpsTime is still 0, so this tick already measures, with no frame counted; -67 / 2
  // truncates to -33, which gives 8.
  TickAt(later, 5000);
  EXPECT_EQ(later.fps, 0.0f);
  EXPECT_EQ(later.sleepMs, 8);  // 41 + (33 - 100) / 2
  for (int64_t ms = 5100; ms <= 6000; ms += 100) TickAt(later, ms);
  EXPECT_FLOAT_EQ(later.fps, 9.0f);
  EXPECT_EQ(later.sleepMs, 8);  // previous was 0: no adjustment
}

TEST_F(FrameClockTest, RateBelowOneLeavesTheNextMeasurementUnadjusted) {
  KaleidoscopeScene scene{};
  StartScene(scene);
  TickAt(scene, 1000);  // no frames counted: fps 0; previous 50: 41 -> 47
  EXPECT_EQ(scene.sleepMs, 47);
  TickAt(scene, 2500);  // previous 0: no adjustment
  EXPECT_EQ(scene.fps, 0.0f);
  EXPECT_EQ(scene.sleepMs, 47);
  TickAt(scene, 2600);
  TickAt(scene, 5000);  // one frame over 2.5 s: 0.4 frames per second
  EXPECT_FLOAT_EQ(scene.fps, 0.4f);
  EXPECT_EQ(scene.sleepMs, 47);
  TickAt(scene, 7000);  // previous truncates 0.4 to 0: unchanged
  EXPECT_EQ(scene.sleepMs, 47);
}

TEST_F(FrameClockTest, ClampAtEveryMeasurement) {
  const struct {
    const char* name;
    float previousFps;
    int sleepBefore;
    int sleepAfter;
  } cases[] = {
      {"one frame per second pulls far below 1", 1.0f, 41, 1},  // -483
      {"fast previous rate pushes above 1000", 5000.0f, 990, 1000},
      {"no adjustment still clamps high", 0.0f, 5000, 1000},
      {"no adjustment still clamps low", 0.0f, -7, 1},
      {"in range and on target stays", 30.0f, 41, 41},
      {"previous 31.9 truncates to 31: no change", 31.9f, 41, 41},
      {"twenty frames per second subtracts eight", 20.0f, 41, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frameClock = FrameClock{};
    clock.Set(0);
    KaleidoscopeScene scene{};
    StartScene(scene);
    // StartScene sets fps and sleepMs itself, so the case's values must be written after it. With
    // 5000, 1000 / 5000 is 0 and 33 / 2 is 16, so 990 becomes 1006 and is cut to 1000.
    scene.fps = c.previousFps;
    scene.sleepMs = c.sleepBefore;
    scene.lastFpsTime = 0;
    TickAt(scene, 1000);
    EXPECT_EQ(scene.sleepMs, c.sleepAfter);
  }
}
