#include "platform/PerformanceCounter.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace platform {
namespace {

CounterSource counterSource = nullptr;
int64_t testFrequency = 0;

#ifndef _WIN32
// 100 ns ticks, as current Windows reports: ms * 1000 stays far from
// overflowing the 64-bit arithmetic of the frame clock.
constexpr int64_t kLinuxFrequency = 10000000;
#endif

}  // namespace

bool QueryPerformanceFrequency(int64_t* value) {
  if (counterSource) {
    *value = testFrequency;
    return true;
  }
#ifdef _WIN32
  LARGE_INTEGER f;
  BOOL ok = ::QueryPerformanceFrequency(&f);
  *value = f.QuadPart;
  return ok != 0;
#else
  *value = kLinuxFrequency;
  return true;
#endif
}

bool QueryPerformanceCounter(int64_t* value) {
  if (counterSource) {
    *value = counterSource();
    return true;
  }
#ifdef _WIN32
  LARGE_INTEGER c;
  BOOL ok = ::QueryPerformanceCounter(&c);
  *value = c.QuadPart;
  return ok != 0;
#else
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *value = static_cast<int64_t>(ts.tv_sec) * kLinuxFrequency + ts.tv_nsec / 100;
  return true;
#endif
}

void SetPerformanceCounterForTest(CounterSource source, int64_t frequency) {
  counterSource = source;
  testFrequency = frequency;
}

}  // namespace platform
