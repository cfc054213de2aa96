// Kept apart from the Win32 names: the DPMS header brings X's own BOOL.
#include "platform/x11/ScreenSaverSuspension.h"

#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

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
  BOOL enabled = False;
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
