// What Windows does with the messages a window procedure leaves alone.
#include "platform/x11/MessageQueue.h"
#include "platform/x11/TestSeams.h"

namespace platform::x11 {
namespace {

constexpr LPARAM kAltDown = LPARAM{1} << 29;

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
      // The low four bits are the system's own. Alt+F4 above is the one
      // system command made here: minimising, maximising, moving, sizing and
      // the system menu belong to the window manager on X.
      if ((wParam & 0xFFF0) == SC_CLOSE) x11::SendToWindow(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
