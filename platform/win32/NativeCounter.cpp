// The kernel's own performance counter.
#include "platform/NativeCounter.h"

#include <windows.h>

namespace platform {

bool NativeCounterFrequency(int64_t* value) {
  LARGE_INTEGER f;
  // The leading :: selects the Windows call, not the function of that name in platform.
  const BOOL ok = ::QueryPerformanceFrequency(&f);
  *value = f.QuadPart;
  return ok != 0;
}

bool NativeCounterValue(int64_t* value) {
  LARGE_INTEGER c;
  const BOOL ok = ::QueryPerformanceCounter(&c);
  *value = c.QuadPart;
  // BOOL is an integer, so any nonzero result counts as success.
  return ok != 0;
}

}  // namespace platform
