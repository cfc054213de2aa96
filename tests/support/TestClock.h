#pragma once
// The two clocks a scene reads, driven by hand while the object lives: the
// performance counter behind the frame clock, and the calendar time behind
// the seed. Each takes over its process-wide seam, so one of each at a time.
#include <cstdint>

// The counter at 1000 ticks a second, reading `ms`; starts at 0.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void Set(int64_t ms);
  void Advance(int64_t ms) { Set(ms_ + ms); }
  int64_t ms() const { return ms_; }

 private:
  static int64_t ms_;
};

// The calendar time in seconds since 1970, so that a scene created now takes
// the seed seconds % 256.
class TestCalendar {
 public:
  explicit TestCalendar(int64_t seconds = 0);
  ~TestCalendar();
  TestCalendar(const TestCalendar&) = delete;
  TestCalendar& operator=(const TestCalendar&) = delete;

  void Set(int64_t seconds) { seconds_ = seconds; }

 private:
  static int64_t seconds_;
};
