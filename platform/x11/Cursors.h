#pragma once
// The cursor over our windows follows ShowCursor's display count.
#include <X11/Xlib.h>

#include "platform/x11/WindowRecord.h"

namespace platform::x11 {

// Gives a new X window the cursor the count calls for.
void ApplyCursor(Display* display, const WindowRecord& record);

}  // namespace platform::x11
