/*
 * Opens a window, runs a scene in it at clock readings the test chooses and reads the picture
 * back; OpenScene must succeed before RenderAt or ReadFrame is used.
 */
#include "tests/sprites/GlSceneFixture.h"

#include "platform/PerformanceCounter.h"
#include "platform/Runtime.h"
#include "scene/FrameClock.h"
#include "scene/PatternTransition.h"

namespace {

int64_t counterMs = 0;
int64_t calendarNow = 0;
int64_t ReadCounter() { return counterMs; }
int64_t ReadCalendar() { return calendarNow; }

}  // namespace

void GlSceneFixture::OpenScene(int width, int height, int64_t calendarSeconds) {
  ASSERT_TRUE(window.Open(width, height));
  // The frame clock and the transition are global, so state left by an earlier test is cleared
  // first.
  frameClock = FrameClock{};
  patternTransition = PatternTransition{};
  calendarNow = calendarSeconds;
  counterMs = 0;
  platform::SetCalendarSourceForTest(ReadCalendar);
  // A frequency of 1000 makes the counter run in milliseconds: a reading of 800 is 0.8 s.
  platform::SetPerformanceCounterForTest(ReadCounter, 1000);
  scene.reset(KaleidoscopeScene::Create(width, height));
}

void GlSceneFixture::TearDown() {
  scene.reset();  // while its context is still current
  window.Close();
  platform::SetCalendarSourceForTest(nullptr);
  platform::SetPerformanceCounterForTest(nullptr, 0);
}

void GlSceneFixture::RenderAt(int64_t ms, uint32_t options) {
  counterMs = ms;
  scene->RenderFrame(options);
}

Frame GlSceneFixture::ReadFrame() const {
  Frame frame;
  frame.width = window.width();
  frame.height = window.height();
  frame.rgba = window.ReadBackBuffer();
  return frame;
}
