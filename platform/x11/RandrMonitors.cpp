// The monitors of the X screen, from RandR 1.5's list (which also holds the
// monitors that `xrandr --setmonitor` makes), and their changes followed.
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

bool watching = false;
// The first event number of the extension; -1 without it.
int randrEvents = -1;
bool hasMonitorList = false;
bool changeSeen = false;

RECT WholeScreen(Display* display) {
  const int screen = DefaultScreen(display);
  return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Once, at the first look outside a host: the root's size (which
// --setmonitor and --delmonitor also report, as a ConfigureNotify of the
// root) and RandR's changes of the screen, its CRTCs and outputs.
void WatchMonitors(Display* display) {
  if (watching) return;
  watching = true;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, StructureNotifyMask);
  int errors = 0;
  if (!XRRQueryExtension(display, &randrEvents, &errors)) {
    randrEvents = -1;
    return;
  }
  int major = 0;
  int minor = 0;
  if (!XRRQueryVersion(display, &major, &minor)) return;
  hasMonitorList = major > 1 || (major == 1 && minor >= 5);
  XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
}

std::vector<RECT> ReadRandrMonitors(Display* display) {
  std::vector<RECT> monitors;
  if (!hasMonitorList) return monitors;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (!list) return monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& each = list[i];
    if (each.width <= 0 || each.height <= 0) continue;
    const RECT rect = {each.x, each.y, each.x + each.width, each.y + each.height};
    // Outputs showing the same pixels are one monitor to the picture.
    auto same =
        std::find_if(monitors.begin(), monitors.end(), [&](const RECT& r) { return SameRect(r, rect); });
    if (same != monitors.end()) {
      if (each.primary) std::rotate(monitors.begin(), same, same + 1);
      continue;
    }
    if (each.primary) {
      monitors.insert(monitors.begin(), rect);
    } else {
      monitors.push_back(rect);
    }
  }
  XRRFreeMonitors(list);
  return monitors;
}

// The numbers, in RandR's own order of the monitors, which Xinerama's
// screens follow, of the topmost, bottommost, leftmost and rightmost
// monitors; false with fewer than two.
bool SpannedMonitors(Display* display, long edges[4]) {
  if (!hasMonitorList) return false;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  if (!list) return false;
  for (int i = 0; i < 4; ++i) edges[i] = 0;
  for (int i = 1; i < count; ++i) {
    const XRRMonitorInfo& m = list[i];
    if (m.y < list[edges[0]].y) edges[0] = i;
    if (m.y + m.height > list[edges[1]].y + list[edges[1]].height) edges[1] = i;
    if (m.x < list[edges[2]].x) edges[2] = i;
    if (m.x + m.width > list[edges[3]].x + list[edges[3]].width) edges[3] = i;
  }
  XRRFreeMonitors(list);
  return count > 1;
}

bool WindowManagerSupports(Display* display, Atom hint) {
  for (unsigned long each :
       ReadProperty32(display, DefaultRootWindow(display), AtomNamed("_NET_SUPPORTED"), XA_ATOM)) {
    if (each == hint) return true;
  }
  return false;
}

// Without a window manager nobody else makes a window that covered the
// screen cover it at its new size.
void CoverScreenAgain(Display* display) {
  if (HasWindowManager(display)) return;
  const RECT screen = WholeScreen(display);
  ForEachWindowRecord([&](WindowRecord& record) {
    if (!record.x11 || !record.x11->coversScreen || record.nativeGone) return;
    if (record.x == 0 && record.y == 0 && record.width == screen.right && record.height == screen.bottom)
      return;
    record.x = 0;
    record.y = 0;
    record.width = screen.right;
    record.height = screen.bottom;
    XMoveResizeWindow(display, record.x11->window, 0, 0, static_cast<unsigned>(screen.right),
                      static_cast<unsigned>(screen.bottom));
  });
}

}  // namespace

bool ReadMonitors(std::vector<RECT>* monitors) {
  monitors->clear();
  Display* display = Connection();
  if (!display) return false;
  if (HostWindow() != None) {
    int width = 0;
    int height = 0;
    if (!HostSize(display, &width, &height)) return false;
    monitors->push_back({0, 0, width, height});
    return true;
  }
  WatchMonitors(display);
  *monitors = ReadRandrMonitors(display);
  if (monitors->empty()) monitors->push_back(WholeScreen(display));
  return true;
}

bool FollowMonitorEvent(XEvent& event) {
  if (!watching) return false;
  const bool rootConfigured =
      event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(event.xany.display);
  const bool randrChange = randrEvents >= 0 && (event.type == randrEvents + RRScreenChangeNotify ||
                                                event.type == randrEvents + RRNotify);
  if (!rootConfigured && !randrChange) return false;
  // Xlib's idea of the screen's size follows these two.
  XRRUpdateConfiguration(&event);
  changeSeen = true;
  return true;
}

void ReportMonitorChange(Display* display) {
  if (!changeSeen) return;
  changeSeen = false;
  CoverScreenAgain(display);
  ForEachWindowRecord([&](const WindowRecord& record) { AskToSpanMonitors(display, record); });
  const RECT screen = WholeScreen(display);
  const WPARAM depth = static_cast<WPARAM>(DefaultDepth(display, DefaultScreen(display)));
  const LPARAM size = MAKELPARAM(static_cast<WORD>(screen.right), static_cast<WORD>(screen.bottom));
  ForEachWindowRecord([&](const WindowRecord& record) {
    if (!record.hosted) QueueInput(record.handle, WM_DISPLAYCHANGE, depth, size);
  });
}

void AskToSpanMonitors(Display* display, const WindowRecord& record) {
  if (!record.x11 || !record.x11->coversScreen || record.nativeGone || !HasWindowManager(display)) return;
  const Atom hint = AtomNamed("_NET_WM_FULLSCREEN_MONITORS");
  if (!WindowManagerSupports(display, hint)) return;
  WatchMonitors(display);
  long edges[4];
  if (!SpannedMonitors(display, edges)) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = record.x11->window;
  event.xclient.message_type = hint;
  event.xclient.format = 32;
  for (int i = 0; i < 4; ++i) event.xclient.data.l[i] = edges[i];
  // From an application.
  event.xclient.data.l[4] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &event);
  XFlush(display);
}

}  // namespace platform::x11
