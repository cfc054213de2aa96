// A window that a screen-saver host hands over: the desktop from then on.
#include <X11/Xatom.h>

#include <vector>

#include "platform/x11/ClientIds.h"
#include "platform/x11/Host.h"
#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"

namespace platform::x11 {
namespace {

Window host = None;
// The host and its ancestors below the root, each watched for its own
// mapping and reparenting: an unmapped ancestor hides the host without a
// word to the windows inside it.
std::vector<Window> watched;
bool hostViewable = true;

bool IsWatched(Window window) {
  for (Window each : watched) {
    if (each == window) return true;
  }
  return false;
}

// Watches the host's ancestors as they are now; one that is no longer one
// is let go. A reparenting anywhere in the line calls this again.
void WatchAncestors(Display* display) {
  std::vector<Window> line = {host};
  const Window root = DefaultRootWindow(display);
  for (Window window = host; window != root;) {
    Window rootOut = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &rootOut, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == None || parent == rootOut) break;
    line.push_back(parent);
    window = parent;
  }
  for (Window old : watched) {
    bool kept = false;
    for (Window each : line) kept |= each == old;
    if (!kept) XSelectInput(display, old, NoEventMask);
  }
  for (Window each : line) {
    if (!IsWatched(each)) XSelectInput(display, each, StructureNotifyMask);
  }
  watched = line;
}

// One question, asked only when a watched window was mapped, unmapped or
// moved to another parent.
void ReadViewable(Display* display) {
  XWindowAttributes attributes;
  ErrorTrap trap(display);
  const bool read = XGetWindowAttributes(display, host, &attributes) && !trap.Failed();
  hostViewable = !read || attributes.map_state == IsViewable;
}

// A desktop that paints its own background names the window in the root's
// child that stands in for the root.
Window VirtualRoot(Display* display, Window root) {
  Window rootOut = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = root;
  if (!XQueryTree(display, root, &rootOut, &parent, &children, &count)) return root;
  const Atom vroot = AtomNamed("__SWM_VROOT");
  for (unsigned i = 0; i < count && found == root; ++i) {
    const std::vector<unsigned long> named = ReadProperty32(display, children[i], vroot, XA_WINDOW);
    if (named.size() == 1 && named[0] != None) found = named[0];
  }
  if (children) XFree(children);
  return found;
}

// A window id that names no window: one the host has already taken back,
// or one that never was.
HostResult Missing(Display* display, Window window) {
  return IsIdOfConnectedClient(display, window) ? HostResult::kTakenBack : HostResult::kNoSuchWindow;
}

HostResult Adopt(Display* display, Window window) {
  XWindowAttributes attributes;
  ErrorTrap trap(display);
  // Our window inside it draws; an input-only window cannot hold one.
  if (!XGetWindowAttributes(display, window, &attributes) || trap.Failed()) return Missing(display, window);
  if (attributes.c_class != InputOutput) return HostResult::kNoSuchWindow;
  // Its size and its end, and whether it can be seen; our own event mask on
  // it and its ancestors leaves the host's alone.
  XSelectInput(display, window, StructureNotifyMask);
  if (trap.Failed()) return Missing(display, window);
  host = window;
  WatchAncestors(display);
  hostViewable = attributes.map_state == IsViewable;
  return HostResult::kInUse;
}

}  // namespace

HostResult UseHostWindow(unsigned long window) {
  Display* display = Connection();
  if (!display) return HostResult::kNoDisplay;
  return Adopt(display, static_cast<Window>(window));
}

HostResult UseRootAsHost(unsigned long* chosen) {
  Display* display = Connection();
  if (!display) return HostResult::kNoDisplay;
  const Window window = VirtualRoot(display, DefaultRootWindow(display));
  if (chosen) *chosen = window;
  return Adopt(display, window);
}

Window HostWindow() { return host; }

void StopUsingHostWindowForTest() { host = None; }

bool HostSize(Display* display, int* width, int* height) {
  XWindowAttributes attributes;
  ErrorTrap trap(display);
  if (!XGetWindowAttributes(display, host, &attributes) || trap.Failed()) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

bool HostViewable() { return hostViewable; }

bool FollowHostEvent(const XEvent& event) {
  if (host == None || !IsWatched(event.xany.window)) return false;
  Display* display = Connection();
  if (event.type == ReparentNotify) WatchAncestors(display);
  if (event.type == MapNotify || event.type == UnmapNotify || event.type == ReparentNotify) {
    ReadViewable(display);
  }
  if (event.xany.window != host) return true;
  if (event.type == ConfigureNotify) {
    const XConfigureEvent& configure = event.xconfigure;
    ForEachWindowRecord([&](const WindowRecord& record) {
      if (!record.hosted || !record.NativeLive()) return;
      XMoveResizeWindow(display, NativeOf(record), 0, 0, static_cast<unsigned>(configure.width),
                        static_cast<unsigned>(configure.height));
    });
    XFlush(display);
  }
  // Its DestroyNotify needs nothing: our windows inside go with it and
  // report that themselves.
  return true;
}

}  // namespace platform::x11

bool HostWindowTakenBack() {
  namespace x11 = platform::x11;
  const Window host = x11::HostWindow();
  if (host == None) return false;
  Display* display = x11::Connection();
  XWindowAttributes attributes;
  x11::ErrorTrap trap(display);
  return !XGetWindowAttributes(display, host, &attributes) || trap.Failed();
}
