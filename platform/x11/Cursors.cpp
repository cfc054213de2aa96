/*
 * Keeps a count that ShowCursor raises and lowers, and gives each live window the X cursor it
 * calls for: a blank one below 0, the arrow where the window's class names it, otherwise whatever
 * the parent window shows. ApplyCursor settles one window, and ShowCursor runs it over the window
 * records only when the count crosses between 0 and -1.
 */
#include "platform/x11/Cursors.h"

#include <X11/cursorfont.h>

#include "platform/x11/Connection.h"
#include "platform/x11/WindowClasses.h"

namespace platform::x11 {
namespace {

// Windows starts every thread at 0; below 0 the cursor is hidden.
int displayCount = 0;

Cursor BlankCursor(Display* display) {
  static Cursor blank = None;
  if (blank != None) return blank;
  static const char noBits[1] = {0};
  // The single zero bit is both shape and mask, so the cursor has no visible pixel.
  Pixmap empty = XCreateBitmapFromData(display, DefaultRootWindow(display), noBits, 1, 1);
  XColor black = {};
  blank = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return blank;
}

Cursor ArrowCursor(Display* display) {
  static Cursor arrow = None;
  if (arrow == None) arrow = XCreateFontCursor(display, XC_left_ptr);
  return arrow;
}

}  // namespace

void ApplyCursor(Display* display, const WindowRecord& record) {
  if (record.native == None || record.nativeGone) return;
  // Inside a host the pointer shows the host's cursor, hidden or not.
  if (record.hosted) {
    XUndefineCursor(display, record.native);
  } else if (displayCount < 0) {
    XDefineCursor(display, record.native, BlankCursor(display));
  } else if (record.windowClass->cursor == ArrowCursorHandle()) {
    XDefineCursor(display, record.native, ArrowCursor(display));
  } else {
    XUndefineCursor(display, record.native);
  }
}

}  // namespace platform::x11

namespace x11 = platform::x11;

int ShowCursor(BOOL show) {
  // From -2, a show returns -1 and touches no window; the next reaches 0 and brings the cursor
  // back.
  const bool wasHidden = x11::displayCount < 0;
  x11::displayCount += show ? 1 : -1;
  Display* display = x11::Connection();
  if (display && wasHidden != (x11::displayCount < 0)) {
    x11::ForEachWindowRecord([&](const x11::WindowRecord& record) { x11::ApplyCursor(display, record); });
    XFlush(display);
  }
  return x11::displayCount;
}
