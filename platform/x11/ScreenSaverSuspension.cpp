// While any window of ours exists, the X screen saver and monitor power
// saving stay off: the counterpart of the system commands that the window
// procedure swallows on Windows.
//
// The DPMS header brings X's own BOOL, a byte, which would clash with the
// Win32 one: it comes first, after Xlib, with its BOOL renamed.
#include <X11/Xlib.h>
#define BOOL DpmsBool
#include <X11/extensions/dpms.h>
#undef BOOL
#include <X11/extensions/scrnsaver.h>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

int windowsAlive = 0;
// DPMS was on when we turned it off, so it goes back on at the end.
bool dpmsWasEnabled = false;

bool HasDpms(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  return DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);
}

void DisablePowerSaving(Display* display) {
  // Servers without DPMS (Xvfb among them) have nothing to turn off.
  if (!HasDpms(display)) return;
  CARD16 level = 0;
  DpmsBool enabled = False;
  if (!DPMSInfo(display, &level, &enabled) || !enabled) return;
  DPMSDisable(display);
  dpmsWasEnabled = true;
}

void RestorePowerSaving(Display* display) {
  if (!dpmsWasEnabled) return;
  DPMSEnable(display);
  dpmsWasEnabled = false;
}

}  // namespace

void SuspendScreenSaver(Display* display) {
  if (windowsAlive++ > 0) return;
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) XScreenSaverSuspend(display, True);
  DisablePowerSaving(display);
  XFlush(display);
}

void ResumeScreenSaver(Display* display) {
  if (windowsAlive == 0 || --windowsAlive > 0) return;
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) XScreenSaverSuspend(display, False);
  RestorePowerSaving(display);
  XFlush(display);
}

}  // namespace platform::x11
