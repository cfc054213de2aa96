#pragma once
// Apart from Layer.h: ClientIds.cpp needs Xlib's internal header, whose
// macros clash with the Win32 subset's names.
#include <X11/Xlib.h>

namespace platform::x11 {

// Whether `id` lies in the ids that a client connected now gives out (the
// server's own left aside), by the X-Resource extension: a window id that
// names no window but is such a client's was most likely its window and
// destroyed since; false without the extension.
bool IsIdOfConnectedClient(Display* display, unsigned long id);

}  // namespace platform::x11
