#pragma once
// A scene on the current rendering context whose seed comes from a fixed
// calendar time (seed = seconds % 256) and whose clock is driven by hand at
// 1000 ticks a second. The frame clock and the pattern transition are
// process-wide, so each one starts afresh.
#include <cstdint>
#include <memory>
#include <optional>

#include "scene/KaleidoscopeScene.h"
#include "tests/support/TestClock.h"

struct DrivenScene {
  std::unique_ptr<KaleidoscopeScene> scene;
  std::optional<TestClock> clock;
  std::optional<TestCalendar> calendar;

  // The scene is created at clock 0.
  void Create(int width, int height, int64_t calendarSeconds);
  // One frame with the clock reading `ms` milliseconds.
  void RenderAt(int64_t ms, uint32_t options = kRenderMirrored);
  // Releases the scene, while its context is still current, and the seams.
  void Release();
  ~DrivenScene() { Release(); }
};
