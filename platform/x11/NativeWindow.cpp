#include "platform/x11/NativeWindow.h"

#include <algorithm>

#include "platform/x11/Connection.h"
#include "platform/x11/Cursors.h"
#include "platform/x11/GlContexts.h"
#include "platform/x11/HostWindow.h"
#include "platform/x11/ScreenSaverSuspension.h"
#include "platform/x11/WindowManagerHints.h"

namespace platform::x11 {

bool CreateNativeWindow(WindowRecord& record) {
  Display* display = Connection();
  if (!display) return false;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  // Inside a host the window fills the host's, whatever size was asked.
  const Window parent = record.hosted ? HostWindow() : root;
  if (record.hosted) {
    record.x = 0;
    record.y = 0;
    if (!HostSize(display, &record.width, &record.height)) return false;
  }
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  if (record.pixelFormat) {
    XVisualInfo* info = glXGetVisualFromFBConfig(display, record.pixelFormat);
    if (!info) return false;
    visual = info->visual;
    depth = info->depth;
    XFree(info);
  }

  ErrorTrap trap(display);
  XSetWindowAttributes attributes = {};
  attributes.colormap = XCreateColormap(display, root, visual, AllocNone);
  // No background: OpenGL paints every pixel, and the server painting first
  // would only flicker.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  // On the root itself the picture is the desktop's background: out of a
  // window manager's hands, and below every other window.
  const bool onRoot = record.hosted && parent == root;
  attributes.override_redirect = onRoot ? True : False;
  attributes.event_mask =
      KeyPressMask | KeyReleaseMask | StructureNotifyMask | PropertyChangeMask | VisibilityChangeMask;
  // X has no empty windows; Windows has.
  const unsigned width = static_cast<unsigned>(std::max(record.width, 1));
  const unsigned height = static_cast<unsigned>(std::max(record.height, 1));
  const Window native = XCreateWindow(
      display, parent, record.x, record.y, width, height, 0, depth, InputOutput, visual,
      CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect, &attributes);
  if (trap.Failed()) {
    if (native != None) XDestroyWindow(display, native);
    XFreeColormap(display, attributes.colormap);
    return false;
  }
  if (onRoot) XLowerWindow(display, native);
  record.native = native;
  record.colormap = attributes.colormap;
  ApplyCursor(display, record);
  // Inside a host the window manager never sees the window, and the host is
  // the screen saver.
  if (record.hosted) return true;
  SetWindowManagerHints(display, record);
  SuspendScreenSaver(display);
  return true;
}

void DestroyNativeWindow(WindowRecord& record) {
  Display* display = Connection();
  if (!display || record.native == None) return;
  if (!record.nativeGone) {
    UnbindContextsDrawingTo(record.native);
    XDestroyWindow(display, record.native);
    if (!record.hosted) ResumeScreenSaver(display);
  }
  XFreeColormap(display, record.colormap);
  XFlush(display);
  record.native = None;
  record.colormap = None;
}

}  // namespace platform::x11
