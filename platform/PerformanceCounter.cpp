/*
 * Answers both counter queries from the native clock, or from a test source while one is set.
 */
#include "platform/PerformanceCounter.h"

#include "platform/NativeCounter.h"

namespace platform {
namespace {

CounterSource counterSource = nullptr;
int64_t testFrequency = 0;

}  // namespace

bool QueryPerformanceFrequency(int64_t* value) {
  if (!counterSource) return NativeCounterFrequency(value);
  *value = testFrequency;
  return true;
}

bool QueryPerformanceCounter(int64_t* value) {
  if (!counterSource) return NativeCounterValue(value);
  *value = counterSource();
  return true;
}

// Both queries test only counterSource, so ticks and frequency switch together, and a null source
// leaves the frequency unused.
void SetPerformanceCounterForTest(CounterSource source, int64_t frequency) {
  counterSource = source;
  testFrequency = frequency;
}

}  // namespace platform
