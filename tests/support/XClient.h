#pragma once
// What the tests do as another X client would: close a window as a window
// manager does, and walk the window tree.
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// The window manager's close: WM_PROTOCOLS with WM_DELETE_WINDOW, sent to
// `window` and flushed.
void SendWindowManagerClose(Display* display, Window window);

// The children of `window`, bottom first; empty when it has none or is gone.
std::vector<Window> ChildWindows(Display* display, Window window);
// The parent of `window` (the root for a top-level window), or None.
Window ParentWindow(Display* display, Window window);

// The viewable top-level windows titled `title`, bottom first.
std::vector<Window> ViewableWindowsNamed(Display* display, const char* title);

// The screen's top-left `width` x `height` pixels as RGB rows, top row
// first, as another client sees them; empty when they cannot be read.
std::vector<uint8_t> ScreenRgb(Display* display, int width, int height);

// XScreenSaverQueryInfo's state of the X screen saver: ScreenSaverOff,
// ScreenSaverOn or ScreenSaverDisabled.
int ScreenSaverState(Display* display);
// Milliseconds since the last input, as the server counts them towards its
// screen saver's timeout.
unsigned long IdleMilliseconds(Display* display);
