// While any window of ours exists, the X screen saver and monitor power
// saving stay off: the counterpart of the system commands that the window
// procedure swallows on Windows.
//
// One request does both. The server keeps a single timer for the screen
// saver's and DPMS's timeouts and arms none while a client suspends the
// screen saver (xorg-server's SetScreenSaverTimer, os/WaitFor.c); it ends a
// client's suspension when the client goes, however it ends. Turning DPMS
// off ourselves would be undone by nobody after a death we cannot catch.
// The suspension came with version 1.1 of the extension: an older server
// would answer the request with an error, so it is treated as having none.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

int windowsAlive = 0;

bool CanSuspend(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XScreenSaverQueryExtension(display, &eventBase, &errorBase) &&
         XScreenSaverQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 1));
}

void Suspend(Display* display, bool suspend) {
  if (CanSuspend(display)) XScreenSaverSuspend(display, suspend ? True : False);
  XFlush(display);
}

}  // namespace

void SuspendScreenSaver(Display* display) {
  if (windowsAlive++ == 0) Suspend(display, true);
}

void ResumeScreenSaver(Display* display) {
  if (windowsAlive > 0 && --windowsAlive == 0) Suspend(display, false);
}

}  // namespace platform::x11
