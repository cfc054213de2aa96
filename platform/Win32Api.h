#pragma once
// The window system as the shell sees it: the real API on Windows, our own
// Win32-shaped subset on Linux (platform/linux/, over X or Wayland).
#ifdef _WIN32
// The shell's strings are narrow: the generic names must mean the A calls.
#undef UNICODE
#undef _UNICODE
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The saver's windows on Windows are always its own.
inline bool IsWindowInHost(HWND) { return false; }
inline bool HostWindowTakenBack() { return false; }
#else
#include "platform/linux/Win32Subset.h"
#endif
