#pragma once
// What a window tells the window manager, and what it reads back: the EWMH
// and ICCCM properties behind the Win32 styles and WM_SIZE's kinds.
#include <X11/Xlib.h>

#include "platform/x11/WindowRecord.h"

namespace platform::x11 {

// Title, class, close protocol, position and size, and for the styles: no
// frame for WS_POPUP, fullscreen for a popup that covers the screen, above
// the others for WS_EX_TOPMOST. Set before the window is first mapped.
void SetWindowManagerHints(Display* display, const WindowRecord& record);

// Both maximized states are in the window's _NET_WM_STATE.
bool IsMaximized(Display* display, Window window);

}  // namespace platform::x11
