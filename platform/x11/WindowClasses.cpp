#include "platform/x11/WindowClasses.h"

#include <strings.h>

#include <list>

#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

// A list keeps every record in place while windows point at it.
std::list<ClassRecord> classes;

std::list<ClassRecord>::iterator Find(LPCSTR name, HINSTANCE instance) {
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (it->instance == instance && strcasecmp(it->name.c_str(), name) == 0) return it;
  }
  return classes.end();
}

}  // namespace

const ClassRecord* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  auto found = Find(name, instance);
  return found == classes.end() ? nullptr : &*found;
}

HCURSOR ArrowCursorHandle() { return reinterpret_cast<HCURSOR>(uintptr_t{32512}); }

}  // namespace platform::x11

namespace x11 = platform::x11;

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEX) || !windowClass->lpfnWndProc ||
      !windowClass->lpszClassName || !windowClass->lpszClassName[0]) {
    return 0;
  }
  if (x11::FindClass(windowClass->lpszClassName, windowClass->hInstance)) return 0;
  x11::classes.push_back(
      {windowClass->lpszClassName, windowClass->hInstance, windowClass->lpfnWndProc, windowClass->hCursor});
  // Atoms of classes count up from 0xC000 on Windows.
  return static_cast<ATOM>(0xC000 | (x11::classes.size() & 0x3FFF));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  if (!className) return FALSE;
  auto found = x11::Find(className, instance);
  if (found == x11::classes.end()) return FALSE;
  // Windows refuses while windows of the class exist.
  bool inUse = false;
  x11::ForEachWindowRecord([&](const x11::WindowRecord& record) { inUse |= record.windowClass == &*found; });
  if (inUse) return FALSE;
  x11::classes.erase(found);
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName) {
  // Only the system's arrow exists here.
  if (instance || cursorName != IDC_ARROW) return nullptr;
  return x11::ArrowCursorHandle();
}
