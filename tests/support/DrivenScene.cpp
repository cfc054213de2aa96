/*
 * Runs a scene on substituted time: Create resets the shared state and installs the seams,
 * RenderAt sets the clock before each frame, and Release undoes it.
 */
#include "tests/support/DrivenScene.h"

#include "scene/FrameClock.h"
#include "scene/PatternTransition.h"

void DrivenScene::Create(int width, int height, int64_t calendarSeconds) {
  frameClock = FrameClock{};
  patternTransition = PatternTransition{};
  // Must precede the scene's creation, which takes its seed from the calendar.
  calendar.emplace(calendarSeconds);
  clock.emplace();
  scene.reset(KaleidoscopeScene::Create(width, height));
}

void DrivenScene::RenderAt(int64_t ms, uint32_t options) {
  clock->Set(ms);
  scene->RenderFrame(options);
}

void DrivenScene::Release() {
  scene.reset();
  calendar.reset();
  clock.reset();
}
