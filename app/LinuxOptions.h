#pragma once
// The Linux command line, and the window a screen-saver host hands over:
// XSCREENSAVER_WINDOW in the environment, -window-id on the command line, or
// the root window with -root.
#include <string>

struct LinuxOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action;
  // The window to draw in; 0 for the program's own windows.
  unsigned long hostWindow;
  // Draw on the root window (or the desktop's virtual root); only when no
  // window was named.
  bool root;
  // --backend's value: the window system to use (x11, wayland); empty for
  // the automatic choice.
  std::string backend;
  // For kUsageError, the one line that names what is wrong.
  std::string error;
};

// `environmentWindow` is the value of XSCREENSAVER_WINDOW, or null. A
// window named on the command line goes first, then the environment's, then
// -root.
LinuxOptions ParseLinuxOptions(int argc, const char* const* argv, const char* environmentWindow);

// A window id in decimal or 0x-hex; 0 when the text is no X window id.
unsigned long ParseWindowId(const char* text);

extern const char kLinuxUsage[];
