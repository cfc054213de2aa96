#pragma once
// What the process entry tells the layer before the shell starts: a window
// that a screen-saver host hands over. No X types, so the entry needs no X
// header.

namespace platform::x11 {

// kTakenBack: no window has the id now, but a client still connected gave
// it out; the host made the window and destroyed it before the program
// could use it, which ends the program as the host ending it would.
enum class HostResult { kInUse, kNoDisplay, kNoSuchWindow, kTakenBack };

// From here on `window` (an X window id on $DISPLAY) is the desktop: its
// size is the desktop's, every window made without a parent becomes a child
// that fills it and follows its size, and nothing of ours appears outside
// it.
HostResult UseHostWindow(unsigned long window);

// The same with the root window of the default screen, or with the virtual
// root that a desktop names in __SWM_VROOT. Out: the window chosen.
HostResult UseRootAsHost(unsigned long* chosen);

}  // namespace platform::x11
