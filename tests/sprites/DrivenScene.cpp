/*
 * Runs a scene on clocks the test sets by hand: Create installs them before the scene is made,
 * RenderAt moves the counter and draws, and Release removes them after the scene is gone.
 */
#include "tests/sprites/DrivenScene.h"

#include "platform/PerformanceCounter.h"
#include "platform/Runtime.h"
#include "scene/FrameClock.h"
#include "scene/PatternTransition.h"

namespace {

// The installed readers take no argument, so the readings live at file level and are shared by all
// DrivenScene objects.
int64_t counterMs = 0;
int64_t calendarNow = 0;
int64_t ReadCounter() { return counterMs; }
int64_t ReadCalendar() { return calendarNow; }

}  // namespace

void DrivenScene::Create(int width, int height, int64_t calendarSeconds) {
  frameClock = FrameClock{};
  patternTransition = PatternTransition{};
  calendarNow = calendarSeconds;
  counterMs = 0;
  platform::SetCalendarSourceForTest(ReadCalendar);
  platform::SetPerformanceCounterForTest(ReadCounter, 1000);
  scene.reset(KaleidoscopeScene::Create(width, height));
}

void DrivenScene::RenderAt(int64_t ms, uint32_t options) {
  counterMs = ms;
  scene->RenderFrame(options);
}

void DrivenScene::Release() {
  scene.reset();
  platform::SetCalendarSourceForTest(nullptr);
  platform::SetPerformanceCounterForTest(nullptr, 0);
}
