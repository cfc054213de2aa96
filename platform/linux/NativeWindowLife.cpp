// The native window behind a record from its making to its end, and what a
// window on the screen holds meanwhile: the end signals' orderly end, the
// cursor, and outside a host the backend's hold on what would blank the
// screen, with the session's idle inhibition over D-Bus for a full-screen
// window where the backend's hold does not reach the session's blanking.
#include "platform/linux/Backend.h"
#include "platform/linux/IdleInhibition.h"
#include "platform/posix/EndSignals.h"

namespace platform::subset {
namespace {

void HoldOff(WindowRecord& record) {
  const Backend& backend = TheBackend();
  const bool sessionHeld = backend.holdOff(record);
  int width = 0;
  int height = 0;
  if (!sessionHeld && backend.desktopSize(&width, &height) && IsFullScreen(record, width, height)) {
    BeginIdleInhibition();
    record.holdsIdleInhibition = true;
  }
}

// The window is gone: what it held off may come back.
void ReleaseHeldOff(WindowRecord& record) {
  if (record.hosted) return;
  TheBackend().releaseHeldOff(record);
  if (record.holdsIdleInhibition) {
    record.holdsIdleInhibition = false;
    EndIdleInhibition();
  }
}

}  // namespace

bool MakeNativeWindow(WindowRecord& record) {
  const Backend& backend = TheBackend();
  if (!backend.createNativeWindow(record)) return false;
  platform::BeginHolding();
  backend.applyCursor(record);
  // Inside a host the host is the screen saver.
  if (!record.hosted) HoldOff(record);
  return true;
}

void RemoveNativeWindow(WindowRecord& record) {
  if (!record.HasNative()) return;
  const bool wasLive = !record.nativeGone;
  if (wasLive) UnbindContextsDrawingTo(record);
  TheBackend().destroyNativeWindow(record);
  if (wasLive) ReleaseHeldOff(record);
  platform::EndHolding();
}

void ReportNativeGone(WindowRecord& record) {
  UnbindContextsDrawingTo(record);
  record.nativeGone = true;
  ReleaseHeldOff(record);
  QueueInput(record.handle, WM_CLOSE, 0, 0);
}

}  // namespace platform::subset
