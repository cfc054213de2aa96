#pragma once
// What the layer knows of each window it made, and where to find it.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>

#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

struct ClassRecord;

struct WindowRecord {
  HWND handle;
  HDC dc;
  const ClassRecord* windowClass;
  std::string title;
  DWORD style;
  DWORD exStyle;
  // The outer rectangle asked for; on X it is also the client area.
  int x;
  int y;
  int width;
  int height;
  LONG_PTR userData;
  // Null until SetPixelFormat or the first show makes the X window.
  Window native;
  Colormap colormap;
  // Set by SetPixelFormat; the X window is made with its visual.
  GLXFBConfig pixelFormat;
  // The X window went away without us (a window manager destroyed it).
  bool nativeGone;
  // A child filling the host's window, not a window of the desktop.
  bool hosted;
  // An end signal has sent WM_CLOSE.
  bool closedBySignal;
  bool shown;
  // The first show has sent WM_SIZE.
  bool sizeReported;
  bool iconic;
  // Unmapped by someone else (a window manager's "show desktop"), or covered
  // entirely by other windows.
  bool unmapped;
  bool obscured;
  // What the window procedure was last told: minimised, as on Windows, while
  // the window can't be seen in any of the ways above.
  bool minimised;
  bool maximized;
  // The client size last reported with WM_SIZE.
  int clientWidth;
  int clientHeight;
  // GetDC calls not yet balanced by ReleaseDC.
  int dcUses;
};

// A new record with fresh window and device-context handles.
WindowRecord& AddWindowRecord();
void RemoveWindowRecord(HWND handle);

WindowRecord* FindWindowRecord(HWND handle);
WindowRecord* FindWindowRecordByNative(Window native);
WindowRecord* FindWindowRecordByDc(HDC dc);

// The records in creation order.
int WindowRecordCount();
WindowRecord& WindowRecordAt(int index);

// Calls `visit` on every live record; `visit` must not add or remove any.
template <typename Visit>
void ForEachWindowRecord(Visit visit) {
  for (int i = 0; i < WindowRecordCount(); ++i) visit(WindowRecordAt(i));
}

}  // namespace platform::x11
