// Window creation, showing, destruction and the window's own data; the
// desktop and its display mode.
#include <X11/Xlib.h>

#include "platform/x11/Connection.h"
#include "platform/x11/HostWindow.h"
#include "platform/x11/MessageQueue.h"
#include "platform/x11/NativeWindow.h"
#include "platform/x11/TestSeams.h"
#include "platform/x11/WindowClasses.h"
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

// The desktop is the root window; its handle is no record's.
const HWND kDesktopHandle = reinterpret_cast<HWND>(uintptr_t{0x10});

}  // namespace
}  // namespace platform::x11

namespace x11 = platform::x11;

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
