// The kernel calls of the Win32 subset: the process's module and sleeping.
// Nothing here needs X.
#include <cerrno>
#include <ctime>

#include "platform/x11/Win32Subset.h"

HMODULE GetModuleHandle(LPCSTR moduleName) {
  // Only the program itself is a module here: its resources are linked in.
  static char self;
  return moduleName ? nullptr : reinterpret_cast<HMODULE>(&self);
}

void Sleep(DWORD milliseconds) {
  timespec wait = {static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}
