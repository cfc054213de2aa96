#pragma once
// The host's window inside the layer.
#include <X11/Xlib.h>

#include "platform/x11/WindowRecord.h"

namespace platform::x11 {

// None while the program makes its own windows.
Window HostWindow();

// The host window's size; false when it is gone.
bool HostSize(Display* display, int* width, int* height);

// Events of the host window itself: a new size goes on to every window of
// ours inside it. False for the events of other windows.
bool FollowHostEvent(const XEvent& event);

}  // namespace platform::x11
