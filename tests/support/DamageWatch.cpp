#include "tests/support/DamageWatch.h"

#include <poll.h>

#include <chrono>

namespace {

// A swap may reach the server as several requests; damage closer together
// than this belongs to one frame (frames are tens of milliseconds apart).
constexpr unsigned long kSameFrameMs = 5;

}  // namespace

bool DamageWatch::Open(Display* on) {
  display = on;
  int errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) return false;
  damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  // The new damage object reports the screen as it was; that is no frame.
  XSync(display, False);
  XDamageSubtract(display, damage, None, None);
  XSync(display, True);
  return true;
}

bool DamageWatch::NextFrame(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != eventBase + XDamageNotify) continue;
      const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage, None, None);
      const bool newFrame = !seenFrame || notice.timestamp - lastFrameTime >= kSameFrameMs;
      seenFrame = true;
      lastFrameTime = notice.timestamp;
      if (newFrame) return true;
    }
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) return false;
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, left);
  }
}
