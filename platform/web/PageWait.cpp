// The program's one wait in a page, in place of the end signals' (a page
// has no signals; closing the tab simply stops it). Waiting is sleeping,
// which hands the thread back to the browser (Asyncify): its callbacks then
// queue the page's events, and the wait ends when one has.
#include "platform/web/PageWait.h"

#include <emscripten.h>

#include "platform/posix/EndSignals.h"

namespace platform {
namespace {

bool (*inputArrived)() = nullptr;
// The longest sleep between looks at the page's queue when nothing else
// bounds it: the browser runs its callbacks in between.
constexpr int kLookEveryMs = 50;

}  // namespace

// Of the end signals' calls, those the shared subset makes.
void BeginHolding() {}
void EndHolding() {}
bool EndSignalArrived() { return false; }

bool WaitForInputOrEndSignal(int descriptor, int timeoutMs) {
  const double deadline = emscripten_get_now() + timeoutMs;
  for (;;) {
    if (descriptor >= 0 && inputArrived && inputArrived()) return true;
    const double left = timeoutMs < 0 ? kLookEveryMs : deadline - emscripten_get_now();
    if (left <= 0) return true;
    emscripten_sleep(static_cast<unsigned>(left < kLookEveryMs ? left + 0.999 : kLookEveryMs));
  }
}

namespace web {

void SetInputCheck(bool (*arrived)()) { inputArrived = arrived; }

}  // namespace web
}  // namespace platform
