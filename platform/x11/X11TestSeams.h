#pragma once
// The X backend's seams for tests, beside the shared ones
// (platform/linux/TestSeams.h). Linked into the program, which never calls
// them.
#include <X11/Xlib.h>

#include "platform/linux/Win32Subset.h"

namespace platform::x11 {

// Windows made from here on are top-level again, as before UseHostWindow.
void StopUsingHostWindowForTest();

// The X window behind a window handle; None until it is made.
Window NativeWindowForTest(HWND window);

}  // namespace platform::x11
