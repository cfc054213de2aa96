#pragma once
// The system's own high-resolution counter, one file a platform
// (posix/NativeCounter.cpp, win32/NativeCounter.cpp). PerformanceCounter.cpp
// puts the tests' counter in front of it.
#include <cstdint>

namespace platform {

bool NativeCounterFrequency(int64_t* value);
bool NativeCounterValue(int64_t* value);

}  // namespace platform
