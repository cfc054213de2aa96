#pragma once
#include <cstdint>

struct KaleidoscopeScene;

// The process-wide time base behind every scene's `time`, started by the
// first scene and never restarted; it also paces frames toward the scene's
// target rate once a second.
struct FrameClock {
  bool initialized;
  int64_t frequency;
  int64_t baseCounter;

  void Start(KaleidoscopeScene& scene);
  void Tick(KaleidoscopeScene& scene);
};

extern FrameClock frameClock;
