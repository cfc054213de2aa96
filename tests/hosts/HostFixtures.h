#pragma once
// What the tests of the program inside hosts share: a window that stands in
// for a host's, the program's window inside it, the X screen saver's state,
// the display power management stand-in; the hosts' own processes run as an
// unprivileged user through tests/support/UserProcess.h.
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/UserProcess.h"

// A mapped plain window of the screen's default visual, as hosts make.
Window MakeHostWindow(Display* display, int width, int height);

// The mapped children of `parent`.
std::vector<Window> MappedChildren(Display* display, Window parent);

// Whether the X screen saver, reset and given a timeout of 1 s, comes on
// within 2.5 s (XScreenSaverQueryInfo's state); it does not while suspended.
bool ScreenSaverComesOn(Display* display);

// Environment entries that preload the DPMS stand-in, logging to `logPath`.
std::vector<std::string> DpmsStandInEnvironment(const std::string& logPath);

// The lines of a text file; empty when it is missing.
std::vector<std::string> FileLines(const std::string& path);

std::string WindowIdText(Window window);
