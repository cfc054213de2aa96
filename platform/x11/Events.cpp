// X events become the messages a window procedure expects, read whenever
// the queue is looked at.
#include <X11/Xatom.h>

#include <vector>

#include "platform/posix/EndSignals.h"
#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

// ICCCM's WM_STATE: the first value is the state.
long ReadWmState(Display* display, Window window) {
  const Atom wmState = AtomNamed("WM_STATE");
  const std::vector<unsigned long> values = ReadProperty32(display, window, wmState, wmState);
  return values.empty() ? WithdrawnState : static_cast<long>(values[0]);
}

void QueueSize(WindowRecord& record) {
  const WPARAM kind = record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  QueueInput(record.handle, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(record.clientWidth), static_cast<WORD>(record.clientHeight)));
}

void ReadClientSize(Display* display, WindowRecord& record) {
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, record.native, &root, &x, &y, &width, &height, &border, &depth)) {
    record.clientWidth = static_cast<int>(width);
    record.clientHeight = static_cast<int>(height);
  }
}

// A window that can't be seen is minimised for the window procedure, which
// then stops drawing, and restored when it can be seen again; the messages
// are those Windows sends when a window is minimised and restored. Told once
// the events at hand are read: a window destroyed by someone else is first
// unmapped, and it is closed, not minimised.
void ReportSeen(Display* display, WindowRecord& record) {
  if (record.nativeGone) return;
  // Before its first show a window is not yet anything to be seen or not.
  const bool hostHidden = record.hosted && record.shown && !HostViewable();
  const bool minimised = record.iconic || record.unmapped || record.obscured || hostHidden;
  if (minimised == record.minimised) return;
  record.minimised = minimised;
  if (minimised) {
    QueueInput(record.handle, WM_SIZE, SIZE_MINIMIZED, 0);
    QueueInput(record.handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    return;
  }
  QueueInput(record.handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
  ReadClientSize(display, record);
  QueueSize(record);
}

void OnConfigure(const XConfigureEvent& event, WindowRecord& record) {
  if (!record.shown || record.minimised) return;
  if (event.width == record.clientWidth && event.height == record.clientHeight) return;
  record.clientWidth = event.width;
  record.clientHeight = event.height;
  QueueSize(record);
}

void OnProperty(Display* display, const XPropertyEvent& event, WindowRecord& record) {
  if (event.atom == AtomNamed("WM_STATE")) {
    record.iconic = ReadWmState(display, record.native) == IconicState;
  } else if (event.atom == AtomNamed("_NET_WM_STATE")) {
    const bool maximized = IsMaximized(display, record.native);
    if (maximized == record.maximized) return;
    record.maximized = maximized;
    if (!record.minimised && record.shown) QueueSize(record);
  }
}

void OnClientMessage(const XClientMessageEvent& event, WindowRecord& record) {
  if (event.message_type != AtomNamed("WM_PROTOCOLS") || event.format != 32) return;
  if (static_cast<Atom>(event.data.l[0]) == AtomNamed("WM_DELETE_WINDOW")) {
    QueueInput(record.handle, WM_CLOSE, 0, 0);
  }
}

// Someone else destroyed the window: it is closed, as if by its close box.
void OnDestroyed(Display* display, WindowRecord& record) {
  UnbindContextsDrawingTo(record.native);
  record.nativeGone = true;
  ReleaseHeldOff(display, record);
  QueueInput(record.handle, WM_CLOSE, 0, 0);
}

// An end signal closes every window once, new ones too: a pass that was
// ending when it came must not swallow it.
void CloseWindowsOnEndSignal() {
  if (!EndSignalArrived()) return;
  ForEachWindowRecord([](WindowRecord& record) {
    if (record.closedBySignal) return;
    record.closedBySignal = true;
    PostMessage(record.handle, WM_CLOSE, 0, 0);
  });
}

void Translate(Display* display, XEvent& event) {
  if (FollowHostEvent(event)) return;
  WindowRecord* record = FindWindowRecordByNative(event.xany.window);
  if (!record) return;
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      QueueKeyMessage(record->handle, event.xkey);
      break;
    case ConfigureNotify:
      OnConfigure(event.xconfigure, *record);
      break;
    case PropertyNotify:
      OnProperty(display, event.xproperty, *record);
      break;
    case ClientMessage:
      OnClientMessage(event.xclient, *record);
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == record->native) OnDestroyed(display, *record);
      break;
    case MapNotify:
      // Without a window manager nobody hands out the focus, and a window
      // without it gets no keys. Inside a host the focus is the host's.
      if (!record->hosted && !HasWindowManager(display))
        XSetInputFocus(display, record->native, RevertToParent, CurrentTime);
      record->unmapped = false;
      break;
    case UnmapNotify:
      // Only someone else unmaps our windows. The visibility of an unmapped
      // window is reported anew when it is mapped again.
      if (event.xunmap.window != record->native) break;
      record->unmapped = true;
      record->obscured = false;
      break;
    case VisibilityNotify:
      record->obscured = event.xvisibility.state == VisibilityFullyObscured;
      break;
    default:
      break;
  }
}

}  // namespace

void TranslatePendingEvents() {
  CloseWindowsOnEndSignal();
  Display* display = Connection();
  if (!display) return;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Translate(display, event);
  }
  ForEachWindowRecord([display](WindowRecord& record) { ReportSeen(display, record); });
}

}  // namespace platform::x11
