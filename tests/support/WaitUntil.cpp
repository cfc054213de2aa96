/*
 * Polls a condition, testing it before the deadline, so a zero timeout still gets one test and a
 * late success counts.
 */
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <thread>

bool WaitUntil(int timeoutMs, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
