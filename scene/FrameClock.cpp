/*
 * Derives scene time from the performance counter and, about once a second, turns the counted
 * frames into fps and adjusts sleepMs. Start must run before Tick; later Start calls return at
 * once and leave their scene untouched.
 */
#include "scene/FrameClock.h"

#include "platform/PerformanceCounter.h"
#include "scene/KaleidoscopeScene.h"

FrameClock frameClock = {};

void FrameClock::Start(KaleidoscopeScene& scene) {
  if (initialized) return;
  initialized = true;
  platform::QueryPerformanceFrequency(&frequency);
  platform::QueryPerformanceCounter(&baseCounter);
  scene.framesSinceFps = 0;
  scene.fps = 50.0f;
  scene.time = 0;
}

void FrameClock::Tick(KaleidoscopeScene& scene) {
  int64_t now = 0;
  platform::QueryPerformanceCounter(&now);
  // A counter without a frequency would divide by zero; time then stands.
  const int64_t ms = frequency > 0 ? ((now - baseCounter) * 1000) / frequency : 0;
  scene.time = static_cast<float>(ms * double(0.001f));

  const double elapsed = double(scene.time) - scene.lastFpsTime;
  if (elapsed < 1.0) {
    ++scene.framesSinceFps;
    return;
  }
  const int previous = static_cast<int>(scene.fps);
  scene.fps = static_cast<float>(scene.framesSinceFps / elapsed);
  scene.framesSinceFps = 0;
  scene.lastFpsTime = scene.time;
  // Half the gap between the two frame times is applied: a target of 50 against a previous 100
  // gives (20 - 10) / 2, so 5 ms more sleep. A previous rate of zero would divide by zero.
  if (previous > 0) scene.sleepMs += (1000 / scene.targetFps - 1000 / previous) / 2;
  if (scene.sleepMs < 1) scene.sleepMs = 1;
  if (scene.sleepMs > 1000) scene.sleepMs = 1000;
}
