// A window that a screen-saver host hands over: the desktop from then on.
#include <X11/Xatom.h>

#include <vector>

#include "platform/x11/Host.h"
#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

Window host = None;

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

HostResult Adopt(Display* display, Window window) {
  XWindowAttributes attributes;
  ErrorTrap trap(display);
  // Our window inside it draws; an input-only window cannot hold one.
  if (!XGetWindowAttributes(display, window, &attributes) || trap.Failed() ||
      attributes.c_class != InputOutput) {
    return HostResult::kNoSuchWindow;
  }
  // Its size and its end; our own event mask on it leaves the host's alone.
  XSelectInput(display, window, StructureNotifyMask);
  if (trap.Failed()) return HostResult::kNoSuchWindow;
  host = window;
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

bool HostSize(Display* display, int* width, int* height) {
  XWindowAttributes attributes;
  ErrorTrap trap(display);
  if (!XGetWindowAttributes(display, host, &attributes) || trap.Failed()) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

bool FollowHostEvent(const XEvent& event) {
  if (host == None || event.xany.window != host) return false;
  if (event.type == ConfigureNotify) {
    const XConfigureEvent& configure = event.xconfigure;
    Display* display = Connection();
    ForEachWindowRecord([&](const WindowRecord& record) {
      if (!record.hosted || record.native == None || record.nativeGone) return;
      XMoveResizeWindow(display, record.native, 0, 0, static_cast<unsigned>(configure.width),
                        static_cast<unsigned>(configure.height));
    });
    XFlush(display);
  }
  // Its DestroyNotify needs nothing: our windows inside go with it and
  // report that themselves.
  return true;
}

}  // namespace platform::x11
