#pragma once
// The high-resolution performance counter, shaped as the Windows kernel's.
#include <cstdint>

namespace platform {

// Both return true on success and fill *value.
bool QueryPerformanceFrequency(int64_t* value);
bool QueryPerformanceCounter(int64_t* value);

// Test seam: the counter reads come from `source` at `frequency` ticks per
// second; nullptr restores the real counter.
using CounterSource = int64_t (*)();
void SetPerformanceCounterForTest(CounterSource source, int64_t frequency);

}  // namespace platform
