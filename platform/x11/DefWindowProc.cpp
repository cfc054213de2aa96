// What Windows does with the messages a window procedure leaves alone.
#include <X11/Xlib.h>

#include "platform/x11/Connection.h"
#include "platform/x11/MessageQueue.h"
#include "platform/x11/ScreenSaverSuspension.h"
#include "platform/x11/TestSeams.h"
#include "platform/x11/WindowManagerHints.h"
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

constexpr LPARAM kAltDown = LPARAM{1} << 29;

// The window of a mapped X window, or null.
Window LiveNative(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (!record || record->native == None || record->nativeGone) return None;
  return record->native;
}

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lParam) {
  Display* display = Connection();
  const Window native = LiveNative(window);
  switch (command) {
    case SC_CLOSE:
      SendToWindow(window, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      if (native != None) XIconifyWindow(display, native, DefaultScreen(display));
      break;
    case SC_MAXIMIZE:
      if (native != None) RequestMaximized(display, native, true);
      break;
    case SC_RESTORE:
      if (native == None) break;
      if (FindWindowRecord(window)->iconic) {
        XMapWindow(display, native);
      } else {
        RequestMaximized(display, native, false);
      }
      break;
    case SC_SCREENSAVE:
      if (display) XForceScreenSaver(display, ScreenSaverActive);
      break;
    case SC_MONITORPOWER:
      if (display) SetMonitorPower(display, static_cast<long>(lParam));
      break;
    default:
      // Moving, sizing and the system menu belong to the window manager.
      break;
  }
  if (display) XFlush(display);
  return 0;
}

}  // namespace
}  // namespace platform::x11

namespace x11 = platform::x11;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  x11::ObserveDefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & x11::kAltDown)) x11::SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are the system's own.
      return x11::SystemCommand(window, wParam & 0xFFF0, lParam);
    default:
      return 0;
  }
}
