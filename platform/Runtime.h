#pragma once
// The run-time services the portable core asks of the platform: the random
// generator of the Windows run-time (the same sequence on every platform, so
// one seed gives one picture everywhere) and the calendar time.
#include <cstdint>

namespace platform {

// srand: state = seed.
void SeedRandom(uint32_t seed);
// rand: state = state * 214013 + 2531011; result (state >> 16) & 0x7FFF.
int NextRandom();

// time(nullptr): seconds since the epoch.
int64_t CalendarSeconds();

// Test seam: replaces the calendar time in-process; nullptr restores it.
using CalendarSource = int64_t (*)();
void SetCalendarSourceForTest(CalendarSource source);

}  // namespace platform
