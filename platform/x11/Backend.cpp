// The X backend's table: the shared subset's calls carried out over Xlib
// and GLX.
#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"

namespace platform::x11 {
namespace {

bool Connected() { return Connection() != nullptr; }

// Inside a host window, that window's size stands for the desktop, and the screen's own size is
// used only without one. With no connection the outputs stay unwritten.
bool DesktopSize(int* width, int* height) {
  Display* display = Connection();
  if (!display) return false;
  if (HostWindow() != None) return HostSize(display, width, height);
  const int screen = DefaultScreen(display);
  *width = DisplayWidth(display, screen);
  *height = DisplayHeight(display, screen);
  return true;
}

bool HasHostWindow() { return HostWindow() != None; }

// The connection's socket, which a caller can wait on for events, or -1 when there is no display.
int EventDescriptor() {
  Display* display = Connection();
  return display ? ConnectionNumber(display) : -1;
}

// The attributes give a position relative to the parent, which may be a window manager's frame, so
// the origin is translated to the root window. Right and bottom are exclusive: x = 100 and width
// 640 give 740. Needs an open connection.
bool NativeWindowRect(const WindowRecord& record, RECT* rect) {
  Display* display = Connection();
  XWindowAttributes attributes;
  Window child = None;
  int x = 0;
  int y = 0;
  if (!XGetWindowAttributes(display, NativeOf(record), &attributes) ||
      !XTranslateCoordinates(display, NativeOf(record), DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
    return false;
  }
  *rect = {x, y, x + attributes.width, y + attributes.height};
  return true;
}

// The X screen saver (and DPMS with it) stays off; the session's blanking
// is the D-Bus inhibition's.
bool HoldOff(WindowRecord&) {
  SuspendScreenSaver(Connection());
  return false;
}

// Undoes HoldOff. Both act on the whole display, so the record passed in plays no part.
void ReleaseHeldOff(WindowRecord&) { ResumeScreenSaver(Connection()); }

}  // namespace

// The table is filled by position, so its order must follow the fields of subset::Backend. It is
// filled even when the connection fails; only the result and the failure text tell the caller.
bool Connect(subset::Backend* backend, std::string* failure) {
  *backend = {"x11",
              Connected,
              DesktopSize,
              HasHostWindow,
              TranslatePendingEvents,
              EventDescriptor,
              CreateNativeWindow,
              DestroyNativeWindow,
              ShowNativeWindow,
              NativeWindowRect,
              ApplyCursor,
              HoldOff,
              ReleaseHeldOff,
              ChoosePixelFormat,
              PixelFormatUsable,
              CreateContext,
              MakeCurrent,
              DeleteContext,
              SwapBuffers,
              ShowMessageBox,
              ReadMonitors};
  if (Connected()) return true;
  *failure = ConnectionFailure();
  return false;
}

Window NativeWindowForTest(HWND window) {
  const WindowRecord* record = subset::FindWindowRecord(window);
  return record ? NativeOf(*record) : None;
}

}  // namespace platform::x11
