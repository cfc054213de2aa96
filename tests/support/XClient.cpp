/*
 * Acts on the X server through whatever connection the caller passes in. QueryTree does the tree
 * walking for the child and parent lookups, and the title search builds on the child list. Data
 * that Xlib allocates is copied out and freed here, so callers own only plain values and vectors.
 */
#include "tests/support/XClient.h"

#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <cstddef>
#include <cstring>

void SendWindowManagerClose(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

namespace {

// XQueryTree's answer; false when the window is gone.
bool QueryTree(Display* display, Window window, Window* parent, std::vector<Window>* children) {
  Window root = None;
  Window parentOut = None;
  Window* list = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parentOut, &list, &count)) return false;
  if (parent) *parent = parentOut;
  // A window without children gives a null list and a count of 0, which assigns an empty range.
  if (children) children->assign(list, list + count);
  if (list) XFree(list);
  return true;
}

}  // namespace

std::vector<Window> ChildWindows(Display* display, Window window) {
  std::vector<Window> children;
  QueryTree(display, window, nullptr, &children);
  return children;
}

Window ParentWindow(Display* display, Window window) {
  Window parent = None;
  return QueryTree(display, window, &parent, nullptr) ? parent : None;
}

std::vector<Window> ViewableWindowsNamed(Display* display, const char* title) {
  std::vector<Window> found;
  // Only direct children of the root are looked at, so a titled window inside a window manager's
  // frame is not found.
  for (Window child : ChildWindows(display, DefaultRootWindow(display))) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, child, &name) && name && std::strcmp(name, title) == 0 &&
        XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable) {
      found.push_back(child);
    }
    // Freed for each child, including those whose name did not match.
    if (name) XFree(name);
  }
  return found;
}

std::vector<uint8_t> ScreenRgb(Display* display, int width, int height) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
  std::vector<uint8_t> rgb;
  if (!image) return rgb;
  rgb.reserve(std::size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so pixel 0x336699
      // becomes 51, 102, 153.
      rgb.push_back(static_cast<uint8_t>((pixel >> 16) & 0xFF));
      rgb.push_back(static_cast<uint8_t>((pixel >> 8) & 0xFF));
      rgb.push_back(static_cast<uint8_t>(pixel & 0xFF));
    }
  }
  XDestroyImage(image);
  return rgb;
}

// The server fills a struct that the client allocates, so the value is copied out before the
// struct is freed.
unsigned long IdleMilliseconds(Display* display) {
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  const unsigned long idle = info->idle;
  XFree(info);
  return idle;
}

int ScreenSaverState(Display* display) {
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  const int state = info->state;
  XFree(info);
  return state;
}
