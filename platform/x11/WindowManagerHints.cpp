/*
 * Writes a window's title, class, process id, placement and style states as X properties, and
 * reads its maximized state back. SetWindowManagerHints runs the setters in turn on one record,
 * whose X window must already exist and whose windowClass must be set. Nothing is kept here
 * between calls: the record is the input and the X server holds the result.
 */
#include "platform/x11/WindowManagerHints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowClasses.h"

namespace platform::x11 {
namespace {

// Xlib takes format 32 data as an array of C longs, even where a long has 64 bits. Atom is an
// unsigned long, so the vector's storage can go in as it is.
void SetAtoms(Display* display, Window window, const char* property, const std::vector<Atom>& atoms) {
  XChangeProperty(display, window, AtomNamed(property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SetTitle(Display* display, const WindowRecord& record) {
  XStoreName(display, record.native, record.title.c_str());
  // XStoreName sets the older WM_NAME; this adds the UTF-8 title, its length in bytes without the
  // closing null.
  XChangeProperty(display, record.native, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(record.title.c_str()),
                  static_cast<int>(record.title.size()));
}

void SetClassAndPid(Display* display, const WindowRecord& record) {
  std::string resourceName = program_invocation_short_name;
  std::string resourceClass = record.windowClass->name;
  XClassHint classHint = {&resourceName[0], &resourceClass[0]};
  XSetClassHint(display, record.native, &classHint);
  // A long and not a pid_t, because format 32 makes Xlib read a whole long from this address.
  const long pid = getpid();
  XChangeProperty(display, record.native, AtomNamed("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The window's outer corner goes where the program put it.
void SetPlacement(Display* display, const WindowRecord& record) {
  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  size->x = record.x;
  size->y = record.y;
  size->width = record.width;
  size->height = record.height;
  size->win_gravity = NorthWestGravity;
  XSetWMNormalHints(display, record.native, size);
  XFree(size);

  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  XSetWMHints(display, record.native, hints);
  XFree(hints);
}

void SetStyleStates(Display* display, const WindowRecord& record) {
  const bool popup = (record.style & WS_POPUP) != 0;
  if (popup) {
    // The Motif hints' decorations field: none.
    const long motifHints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, record.native, AtomNamed("_MOTIF_WM_HINTS"), AtomNamed("_MOTIF_WM_HINTS"), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(motifHints), 5);
  }
  std::vector<Atom> states;
  const int screen = DefaultScreen(display);
  // On a 1920 by 1080 screen, a window of that size at 0, 0 covers it; at -10, 0 it ends at 1910
  // and does not.
  const bool coversScreen = record.x <= 0 && record.y <= 0 &&
                            record.x + record.width >= DisplayWidth(display, screen) &&
                            record.y + record.height >= DisplayHeight(display, screen);
  if (popup && coversScreen) states.push_back(AtomNamed("_NET_WM_STATE_FULLSCREEN"));
  if (record.exStyle & WS_EX_TOPMOST) states.push_back(AtomNamed("_NET_WM_STATE_ABOVE"));
  if (!states.empty()) SetAtoms(display, record.native, "_NET_WM_STATE", states);
  SetAtoms(display, record.native, "_NET_WM_WINDOW_TYPE", {AtomNamed("_NET_WM_WINDOW_TYPE_NORMAL")});
}

}  // namespace

void SetWindowManagerHints(Display* display, const WindowRecord& record) {
  SetTitle(display, record);
  SetClassAndPid(display, record);
  SetPlacement(display, record);
  // Listing this protocol makes the window manager send a message on close instead of cutting the
  // client off.
  Atom deleteWindow = AtomNamed("WM_DELETE_WINDOW");
  XSetWMProtocols(display, record.native, &deleteWindow, 1);
  SetStyleStates(display, record);
}

bool IsMaximized(Display* display, Window window) {
  bool vertical = false;
  bool horizontal = false;
  // Each pass matches at most one of the two atoms, so the flags build up over the list; a window
  // maximized in one direction only gives false.
  for (unsigned long state : ReadProperty32(display, window, AtomNamed("_NET_WM_STATE"), XA_ATOM)) {
    vertical |= state == AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT");
    horizontal |= state == AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ");
  }
  return vertical && horizontal;
}

}  // namespace platform::x11
