#include "platform/Runtime.h"

#include <ctime>

namespace platform {
namespace {

uint32_t randomState = 1;
CalendarSource calendarSource = nullptr;

}  // namespace

void SeedRandom(uint32_t seed) { randomState = seed; }

int NextRandom() {
  // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, and its upper
  // bits give 41.
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

int64_t CalendarSeconds() {
  if (calendarSource) return calendarSource();
  return static_cast<int64_t>(std::time(nullptr));
}

void SetCalendarSourceForTest(CalendarSource source) { calendarSource = source; }

}  // namespace platform
