/*
 * Joins a test window and a DrivenScene into one fixture, where the window opens before the scene
 * is made and closes after it is released.
 */
#pragma once
// A driven scene on a real GL context: a window per test.
#include <gtest/gtest.h>

#include "tests/sprites/Frame.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/GlTestWindow.h"

class GlSceneFixture : public testing::Test {
 protected:
  void TearDown() override {
    driven.Release();
    window.Close();
  }

  void OpenScene(int width, int height, int64_t calendarSeconds) {
    ASSERT_TRUE(window.Open(width, height));
    KeepGlDriverLoaded();
    driven.Create(width, height, calendarSeconds);
    scene = driven.scene.get();
  }
  void RenderAt(int64_t ms, uint32_t options = kRenderMirrored) { driven.RenderAt(ms, options); }
  Frame ReadFrame() const { return {window.width(), window.height(), window.ReadBackBuffer()}; }

  GlTestWindow window;
  DrivenScene driven;
  // Borrowed from driven; set it again after any further driven.Create, which replaces the scene.
  KaleidoscopeScene* scene = nullptr;
};
