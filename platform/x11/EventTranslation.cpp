/*
 * Drains the X connection and turns events for known windows into queued window messages, updating
 * the window's record on the way. Translate finds the record by the event's window and passes it
 * to a handler for that kind of event. The record's size, iconic and maximized fields hold the
 * last known state; the size and property handlers compare against them, so an event that changes
 * nothing queues nothing.
 */
#include "platform/x11/EventTranslation.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/x11/Connection.h"
#include "platform/x11/GlContexts.h"
#include "platform/x11/KeyMessages.h"
#include "platform/x11/MessageQueue.h"
#include "platform/x11/ScreenSaverSuspension.h"
#include "platform/x11/WindowManagerHints.h"
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

// ICCCM's WM_STATE: the first value is the state.
long ReadWmState(Display* display, Window window) {
  const Atom wmState = AtomNamed("WM_STATE");
  const std::vector<unsigned long> values = ReadProperty32(display, window, wmState, wmState);
  // A window without the property counts as withdrawn, which OnProperty takes as not iconic.
  return values.empty() ? WithdrawnState : static_cast<long>(values[0]);
}

void QueueSize(WindowRecord& record) {
  const WPARAM kind = record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  // Width goes in the low word and height in the high one: 1024 by 768 becomes 0x03000400.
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
  // On failure the record keeps its last known size instead of taking the zeros.
  if (XGetGeometry(display, record.native, &root, &x, &y, &width, &height, &border, &depth)) {
    record.clientWidth = static_cast<int>(width);
    record.clientHeight = static_cast<int>(height);
  }
}

void OnConfigure(const XConfigureEvent& event, WindowRecord& record) {
  if (!record.shown || record.iconic) return;
  // A mere move also arrives as ConfigureNotify, with the size unchanged, and must not become a
  // WM_SIZE.
  if (event.width == record.clientWidth && event.height == record.clientHeight) return;
  record.clientWidth = event.width;
  record.clientHeight = event.height;
  QueueSize(record);
}

void OnProperty(Display* display, const XPropertyEvent& event, WindowRecord& record) {
  if (event.atom == AtomNamed("WM_STATE")) {
    const bool iconic = ReadWmState(display, record.native) == IconicState;
    if (iconic == record.iconic) return;
    record.iconic = iconic;
    if (iconic) {
      QueueInput(record.handle, WM_SIZE, SIZE_MINIMIZED, 0);
      return;
    }
    // OnConfigure skips iconic windows, so the recorded size may be stale by now and is asked for
    // again before it is reported.
    ReadClientSize(display, record);
    QueueSize(record);
  } else if (event.atom == AtomNamed("_NET_WM_STATE")) {
    const bool maximized = IsMaximized(display, record.native);
    if (maximized == record.maximized) return;
    // Stored even while iconic, so that the WM_SIZE queued on restoring carries the right kind.
    record.maximized = maximized;
    if (!record.iconic && record.shown) QueueSize(record);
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
  // From here DrawableWindow refuses the window, so wglMakeCurrent and SwapBuffers fail, while the
  // record still serves the WM_CLOSE queued below.
  record.nativeGone = true;
  ResumeScreenSaver(display);
  QueueInput(record.handle, WM_CLOSE, 0, 0);
}

void Translate(Display* display, XEvent& event) {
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
      // The event's xany.window is the window it was reported to, which can be the parent of the
      // one destroyed.
      if (event.xdestroywindow.window == record->native) OnDestroyed(display, *record);
      break;
    case MapNotify:
      // Without a window manager nobody hands out the focus, and a window
      // without it gets no keys.
      if (!HasWindowManager(display)) XSetInputFocus(display, record->native, RevertToParent, CurrentTime);
      break;
    default:
      break;
  }
}

}  // namespace

void TranslatePendingEvents() {
  Display* display = Connection();
  if (!display) return;
  // XPending flushes our requests and counts what has arrived without waiting, so XNextEvent finds
  // an event ready and doesn't block.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Translate(display, event);
  }
}

}  // namespace platform::x11
