#pragma once
// Key presses and releases as WM_KEYDOWN / WM_KEYUP, or the WM_SYS forms.
#include <X11/Xlib.h>

#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

void QueueKeyMessage(HWND window, XKeyEvent& event);

}  // namespace platform::x11
