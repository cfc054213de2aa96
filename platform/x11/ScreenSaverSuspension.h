#pragma once
// While any window of ours exists, the X screen saver and monitor power
// saving stay off: the counterpart of the system commands that the window
// procedure swallows on Windows.
#include <X11/Xlib.h>

namespace platform::x11 {

// One call per window made, one per window gone.
void SuspendScreenSaver(Display* display);
void ResumeScreenSaver(Display* display);

}  // namespace platform::x11
