#pragma once
// What a window tells the window manager, and what it asks of it: the
// EWMH and ICCCM properties and requests behind the Win32 styles and
// system commands.
#include <X11/Xlib.h>

#include "platform/x11/WindowRecord.h"

namespace platform::x11 {

// Title, class, close protocol, position and size, and for the styles: no
// frame for WS_POPUP, fullscreen for a popup that covers the screen, above
// the others for WS_EX_TOPMOST. Set before the window is first mapped.
void SetWindowManagerHints(Display* display, const WindowRecord& record);

bool IsMaximized(Display* display, Window window);

// _NET_WM_STATE requests for a mapped window: add or remove both maximized
// states.
void RequestMaximized(Display* display, Window window, bool maximized);

}  // namespace platform::x11
