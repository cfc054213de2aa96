// Window classes, windows and their records, the window's own data, the
// desktop and its display mode.
#include <strings.h>

#include <list>
#include <memory>
#include <vector>

#include "platform/x11/Layer.h"
#include "platform/x11/TestSeams.h"

namespace platform::x11 {
namespace {

// A list keeps every class in place while windows point at it.
std::list<ClassRecord> classes;

std::vector<std::unique_ptr<WindowRecord>> records;
// Handles count up and are never reused, so a stale handle finds nothing.
uintptr_t nextHandle = 0x1000;

// The desktop is the root window (or a host's); its handle is no record's.
const HWND kDesktopHandle = reinterpret_cast<HWND>(uintptr_t{0x10});

// Class names compare without regard to case, as on Windows.
std::list<ClassRecord>::iterator Find(LPCSTR name, HINSTANCE instance) {
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (it->instance == instance && strcasecmp(it->name.c_str(), name) == 0) return it;
  }
  return classes.end();
}

const ClassRecord* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  auto found = Find(name, instance);
  return found == classes.end() ? nullptr : &*found;
}

// A new record with fresh window and device-context handles.
WindowRecord& AddWindowRecord() {
  records.push_back(std::make_unique<WindowRecord>());
  WindowRecord& record = *records.back();
  record = WindowRecord{};
  record.handle = reinterpret_cast<HWND>(nextHandle++);
  record.dc = reinterpret_cast<HDC>(nextHandle++);
  return record;
}

void RemoveWindowRecord(HWND handle) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)->handle == handle) {
      records.erase(it);
      return;
    }
  }
}

}  // namespace

HCURSOR ArrowCursorHandle() { return reinterpret_cast<HCURSOR>(uintptr_t{32512}); }

WindowRecord* FindWindowRecord(HWND handle) {
  if (!handle) return nullptr;
  for (auto& record : records) {
    if (record->handle == handle) return record.get();
  }
  return nullptr;
}

WindowRecord* FindWindowRecordByNative(Window native) {
  if (native == None) return nullptr;
  for (auto& record : records) {
    if (record->native == native && !record->nativeGone) return record.get();
  }
  return nullptr;
}

WindowRecord* FindWindowRecordByDc(HDC dc) {
  if (!dc) return nullptr;
  for (auto& record : records) {
    if (record->dc == dc) return record.get();
  }
  return nullptr;
}

int WindowRecordCount() { return static_cast<int>(records.size()); }

WindowRecord& WindowRecordAt(int index) { return *records[static_cast<size_t>(index)]; }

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

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam) {
  if (x11::ShouldFailForTest(x11::SubsetCall::kCreateWindowEx)) return nullptr;
  const x11::ClassRecord* windowClass = x11::FindClass(className, instance);
  if (!windowClass || !x11::Connection()) return nullptr;

  x11::WindowRecord& record = x11::AddWindowRecord();
  record.windowClass = windowClass;
  record.title = windowName ? windowName : "";
  record.style = style;
  record.exStyle = exStyle;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  // A host's window is the desktop, so top-level windows go inside it.
  record.hosted = parent == nullptr && x11::HostWindow() != None;
  const HWND window = record.handle;

  CREATESTRUCT create = {
      createParam, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName,  className, exStyle};
  if (x11::SendToWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

BOOL DestroyWindow(HWND window) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record) return FALSE;
  x11::SendToWindow(window, WM_DESTROY, 0, 0);
  // The procedure may have destroyed the window itself.
  record = x11::FindWindowRecord(window);
  if (!record) return TRUE;
  x11::DestroyNativeWindow(*record);
  x11::DiscardMessagesOf(window);
  x11::RemoveWindowRecord(window);
  return TRUE;
}

BOOL IsWindow(HWND window) { return x11::FindWindowRecord(window) != nullptr; }

bool IsWindowInHost(HWND window) {
  const x11::WindowRecord* record = x11::FindWindowRecord(window);
  return record && record->hosted;
}

// The shell only ever shows its window, so every command shows it.
BOOL ShowWindow(HWND window, int) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record) return FALSE;
  const BOOL wasVisible = record->shown;
  Display* display = x11::Connection();
  if (record->native == None && !x11::CreateNativeWindow(*record)) return wasVisible;
  // Inside a host the window keeps its place among the host's own.
  if (!record->nativeGone) {
    if (record->hosted) {
      XMapWindow(display, record->native);
    } else {
      XMapRaised(display, record->native);
    }
  }
  XFlush(display);
  const bool firstShow = !record->sizeReported;
  record->shown = true;
  if (firstShow) {
    // Windows tells a window its size when it is first shown.
    record->sizeReported = true;
    record->clientWidth = record->width;
    record->clientHeight = record->height;
    x11::SendToWindow(window, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(static_cast<WORD>(record->width), static_cast<WORD>(record->height)));
  }
  return wasVisible;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr; }

HWND GetDesktopWindow() { return x11::kDesktopHandle; }

LONG ChangeDisplaySettings(DEVMODE*, DWORD) {
  // The display mode is never changed, so resetting it has nothing to do.
  return DISP_CHANGE_SUCCESSFUL;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Display* display = x11::Connection();
  if (!rect || !display) return FALSE;
  if (window == x11::kDesktopHandle) {
    int width = 0;
    int height = 0;
    if (x11::HostWindow() != None) {
      if (!x11::HostSize(display, &width, &height)) return FALSE;
      *rect = {0, 0, width, height};
      return TRUE;
    }
    const int screen = DefaultScreen(display);
    *rect = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    return TRUE;
  }
  const x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record) return FALSE;
  *rect = {record->x, record->y, record->x + record->width, record->y + record->height};
  if (record->native == None || record->nativeGone) return TRUE;
  XWindowAttributes attributes;
  Window child = None;
  int x = 0;
  int y = 0;
  if (XGetWindowAttributes(display, record->native, &attributes) &&
      XTranslateCoordinates(display, record->native, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
    *rect = {x, y, x + attributes.width, y + attributes.height};
  }
  return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  const x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record || index != GWLP_USERDATA) return 0;
  return record->userData;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record || index != GWLP_USERDATA) return 0;
  const LONG_PTR previous = record->userData;
  record->userData = value;
  return previous;
}
