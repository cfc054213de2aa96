// The monotonic clock in 100 ns ticks, as current Windows reports its
// counter: ms * 1000 stays far from overflowing the 64-bit arithmetic of the
// frame clock.
#include "platform/NativeCounter.h"

#include <time.h>

namespace platform {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

bool NativeCounterFrequency(int64_t* value) {
  *value = kTicksPerSecond;
  return true;
}

bool NativeCounterValue(int64_t* value) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *value = static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
  return true;
}

}  // namespace platform
