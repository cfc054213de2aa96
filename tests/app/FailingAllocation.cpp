#include "tests/app/FailingAllocation.h"

#include <atomic>
#include <new>

namespace {

std::atomic<std::size_t> failingSize{0};

}  // namespace

void FailNextAllocationOfSize(std::size_t size) { failingSize = size; }

bool AllocationFailurePending() { return failingSize != 0; }

// Replaces the library's: the standard allocation, except for the one
// chosen. The throwing form underneath keeps the sanitizers' bookkeeping.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  std::size_t expected = size;
  if (size != 0 && failingSize.compare_exchange_strong(expected, 0)) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  std::size_t expected = size;
  if (size != 0 && failingSize.compare_exchange_strong(expected, 0)) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
