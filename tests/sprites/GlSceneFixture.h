#pragma once
// A scene on a real GL context with a fixed seed (through the calendar) and a
// driven clock of 1000 ticks a second. The clock and the pattern transition
// are process-wide, so every test starts them afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/KaleidoscopeScene.h"
#include "tests/support/GlTestWindow.h"

// A read-back frame: RGBA rows, bottom row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class GlSceneFixture : public testing::Test {
 protected:
  void TearDown() override;

  // Opens the window and creates the scene at clock 0; the seed is
  // calendarSeconds % 256.
  void OpenScene(int width, int height, int64_t calendarSeconds);
  // One frame with the clock reading `ms` milliseconds.
  void RenderAt(int64_t ms, uint32_t options = kRenderMirrored);
  Frame ReadFrame() const;

  GlTestWindow window;
  std::unique_ptr<KaleidoscopeScene> scene;
};
