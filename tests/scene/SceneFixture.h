#pragma once
// A scene record with its eight patterns built, for tests of the scene's
// logic that need no rendering context.
#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"

inline void BuildPatterns(KaleidoscopeScene& scene, int startIndex) {
  for (int wedges = 10; wedges <= 24; wedges += 2) {
    scene.patterns[(wedges - 10) / 2].Build(360.0f / static_cast<float>(wedges));
  }
  scene.currentPatternIndex = startIndex;
  scene.currentPattern = &scene.patterns[startIndex];
  scene.targetFps = 30;
  scene.sleepMs = 41;
}
