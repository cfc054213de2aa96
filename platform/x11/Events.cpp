// X events become the messages a window procedure expects, read whenever
// the queue is looked at.
#include <X11/Xatom.h>

#include <vector>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

// ICCCM's WM_STATE: the first value is the state.
long ReadWmState(Display* display, Window window) {
  const Atom wmState = AtomNamed("WM_STATE");
  const std::vector<unsigned long> values = ReadProperty32(display, window, wmState, wmState);
  return values.empty() ? WithdrawnState : static_cast<long>(values[0]);
}

using subset::QueueSize;

void ReadClientSize(WindowRecord& record) {
  Display* display = Connection();
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, NativeOf(record), &root, &x, &y, &width, &height, &border, &depth)) {
    record.clientWidth = static_cast<int>(width);
    record.clientHeight = static_cast<int>(height);
  }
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
    record.iconic = ReadWmState(display, NativeOf(record)) == IconicState;
  } else if (event.atom == AtomNamed("_NET_WM_STATE")) {
    const bool maximized = IsMaximized(display, NativeOf(record));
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

void Translate(Display* display, XEvent& event) {
  if (FollowKeymapEvent(event) || FollowHostEvent(event) || FollowMonitorEvent(event)) return;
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
      // Someone else destroyed the window: it is closed, as if by its close box.
      if (event.xdestroywindow.window == NativeOf(*record)) subset::ReportNativeGone(*record);
      break;
    case MapNotify:
      // Without a window manager nobody hands out the focus, and a window
      // without it gets no keys. Inside a host the focus is the host's.
      if (!record->hosted) {
        if (HasWindowManager(display)) {
          AskForMissingStates(display, *record);
        } else {
          XSetInputFocus(display, NativeOf(*record), RevertToParent, CurrentTime);
        }
      }
      record->unmapped = false;
      break;
    case UnmapNotify:
      // Only someone else unmaps our windows. The visibility of an unmapped
      // window is reported anew when it is mapped again.
      if (event.xunmap.window != NativeOf(*record)) break;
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
  Display* display = Connection();
  if (!display) return;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Translate(display, event);
  }
  ReportMonitorChange(display);
  const bool hostViewable = HostViewable();
  ForEachWindowRecord([hostViewable](WindowRecord& record) {
    record.hostHidden = !hostViewable;
    subset::ReportSeen(record, ReadClientSize);
  });
}

}  // namespace platform::x11
