#pragma once
// The test binary's own nothrow operator new: the first allocation of a
// chosen size after FailNextAllocationOfSize comes back as none, as it does
// when memory runs out. Every other allocation is the standard one.
#include <cstddef>

void FailNextAllocationOfSize(std::size_t size);
// True while the chosen allocation has not happened yet.
bool AllocationFailurePending();
