/*
 * Holds one armed failure and one observer in globals that the layer's calls consult, and counts
 * live objects afresh on each request.
 */
#include "platform/linux/TestSeams.h"

#include "platform/linux/Layer.h"

namespace platform::subset {
namespace {

SubsetCall failingCall = SubsetCall::kNone;
DefWindowProcObserver defWindowProcObserver = nullptr;

}  // namespace

// One slot: a second call replaces a failure not yet used, and kNone disarms it.
void FailNextCallForTest(SubsetCall call) { failingCall = call; }

bool ShouldFailForTest(SubsetCall call) {
  if (failingCall != call) return false;
  failingCall = SubsetCall::kNone;
  return true;
}

LiveObjects LiveObjectsForTest() {
  LiveObjects live = {};
  ForEachWindowRecord([&](const WindowRecord& record) {
    ++live.windows;
    // Counts windows, not GetDC calls: dcUses of 3 adds 1.
    if (record.dcUses > 0) ++live.deviceContexts;
  });
  live.renderingContexts = LiveRenderingContexts();
  return live;
}

void SetDefWindowProcObserverForTest(DefWindowProcObserver observer) { defWindowProcObserver = observer; }

void ObserveDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (defWindowProcObserver) defWindowProcObserver(window, message, wParam, lParam);
}

}  // namespace platform::subset
