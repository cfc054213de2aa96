// The kernel calls of the Win32 subset: the process's module and sleeping.
// Nothing here needs X.
#include <ctime>

#include "platform/posix/EndSignals.h"
#include "platform/linux/Win32Subset.h"

HMODULE GetModuleHandle(LPCSTR moduleName) {
  // Only the program itself is a module here: its resources are linked in.
  static char self;
  return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

namespace {

long long NowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

void Sleep(DWORD milliseconds) {
  // An end signal cuts the pause short, so that the close it brings comes
  // at once instead of after the frame's pacing.
  const long long deadline = NowNs() + milliseconds * 1000000LL;
  for (;;) {
    if (platform::EndSignalArrived()) return;
    const long long left = deadline - NowNs();
    // Rounded up: never shorter than asked. Once even with no time left, so
    // that the watches (the session bus) are served on every frame.
    platform::WaitForInputOrEndSignal(-1, left > 0 ? static_cast<int>((left + 999999) / 1000000) : 0);
    if (left <= 0) return;
  }
}
