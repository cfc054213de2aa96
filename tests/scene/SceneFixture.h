#pragma once
// A scene record with its eight patterns built and the first current, paced
// as a new scene is, for tests of the scene's logic that need no rendering
// context.
#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"

inline void PrepareScene(KaleidoscopeScene& scene) {
  scene.BuildPatterns();
  scene.targetFps = 30;
  scene.sleepMs = 41;
}
