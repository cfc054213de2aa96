/*
 * Feeds hand-set times to the platform's time hooks for as long as an object lives. The values are
 * static because the lambdas given to the hooks capture nothing.
 */
#include "tests/support/TestClock.h"

#include "platform/PerformanceCounter.h"
#include "platform/Runtime.h"

int64_t TestClock::ms_ = 0;
int64_t TestCalendar::seconds_ = 0;

TestClock::TestClock() {
  ms_ = 0;
  platform::SetPerformanceCounterForTest([] { return ms_; }, 1000);
}

TestClock::~TestClock() { platform::SetPerformanceCounterForTest(nullptr, 0); }

void TestClock::Set(int64_t ms) { ms_ = ms; }

TestCalendar::TestCalendar(int64_t seconds) {
  seconds_ = seconds;
  platform::SetCalendarSourceForTest([] { return seconds_; });
}

TestCalendar::~TestCalendar() { platform::SetCalendarSourceForTest(nullptr); }
