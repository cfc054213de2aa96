/*
 * Holds one armed failure and one observer, both plain globals that the layer's calls consult, and
 * counts live objects by walking the window records. Arming another failure replaces the one still
 * waiting.
 */
#include "platform/x11/TestSeams.h"

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

SubsetCall failingCall = SubsetCall::kNone;
DefWindowProcObserver defWindowProcObserver = nullptr;

}  // namespace

void FailNextCallForTest(SubsetCall call) { failingCall = call; }

bool ShouldFailForTest(SubsetCall call) {
  if (failingCall != call) return false;
  // Disarmed on the first match; calls of other kinds leave it armed.
  failingCall = SubsetCall::kNone;
  return true;
}

LiveObjects LiveObjectsForTest() {
  LiveObjects live = {};
  ForEachWindowRecord([&](const WindowRecord& record) {
    ++live.windows;
    // A window counts once however many GetDC calls are outstanding.
    if (record.dcUses > 0) ++live.deviceContexts;
  });
  live.renderingContexts = LiveRenderingContexts();
  return live;
}

void SetDefWindowProcObserverForTest(DefWindowProcObserver observer) { defWindowProcObserver = observer; }

void ObserveDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (defWindowProcObserver) defWindowProcObserver(window, message, wParam, lParam);
}

Window NativeWindowForTest(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  return record ? record->native : None;
}

}  // namespace platform::x11
