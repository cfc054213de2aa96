// While any window of ours exists, the X screen saver and monitor power
// saving stay off: the counterpart of the system commands that the window
// procedure swallows on Windows.
//
// One request does both. The server keeps a single timer for the screen
// saver's and DPMS's timeouts and arms none while a client suspends the
// screen saver (xorg-server's SetScreenSaverTimer, os/WaitFor.c); it ends a
// client's suspension when the client goes, however it ends. Turning DPMS
// off ourselves would be undone by nobody after a death we cannot catch.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

int windowsAlive = 0;

void Suspend(Display* display, bool suspend) {
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(display, &eventBase, &errorBase))
    XScreenSaverSuspend(display, suspend ? True : False);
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
