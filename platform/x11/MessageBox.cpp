// The message box's dialog: with a display, a small window with the caption
// as its title, the text and an OK button (the text is on standard error
// already, platform/linux/MessageBox.cpp).
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

#include "platform/posix/EndSignals.h"
#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

// Pixels throughout. The same margin separates icon, text, button and window edge, so both the
// size in OpenDialog and the positions in Draw depend on it.
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// OpenDialog makes the window, gc, font and cursor, and CloseDialog frees them. The display and
// the text are borrowed and must outlive the dialog.
struct Dialog {
  Display* display;
  Window window;
  GC gc;
  XFontStruct* font;
  Cursor cursor;
  const char* text;
  bool exclamation;
  int width;
  int height;
  XRectangle button;
};

// x and y are the top left corner of the icon's square. At 16, 16 the tip lies at 32, 16 and the
// base runs from 16, 48 to 48, 48. The gc is left with black as its foreground.
void DrawExclamation(const Dialog& dialog, int x, int y) {
  XPoint triangle[3] = {{static_cast<short>(x + kIconSize / 2), static_cast<short>(y)},
                        {static_cast<short>(x + kIconSize), static_cast<short>(y + kIconSize)},
                        {static_cast<short>(x), static_cast<short>(y + kIconSize)}};
  XSetForeground(dialog.display, dialog.gc, 0xE0B000);
  XFillPolygon(dialog.display, dialog.window, dialog.gc, triangle, 3, Convex, CoordModeOrigin);
  XSetForeground(dialog.display, dialog.gc, BlackPixel(dialog.display, DefaultScreen(dialog.display)));
  XFillRectangle(dialog.display, dialog.window, dialog.gc, x + kIconSize / 2 - 2, y + 10, 4, 12);
  XFillRectangle(dialog.display, dialog.window, dialog.gc, x + kIconSize / 2 - 2, y + 25, 4, 4);
}

// Paints the whole box from the Dialog alone, so it can run again at any Expose.
void Draw(const Dialog& dialog) {
  XClearWindow(dialog.display, dialog.window);
  int textX = kMargin;
  if (dialog.exclamation) {
    DrawExclamation(dialog, kMargin, kMargin);
    textX += kIconSize + kMargin;
  }
  XSetForeground(dialog.display, dialog.gc, BlackPixel(dialog.display, DefaultScreen(dialog.display)));
  // XDrawString takes the baseline, not the top. With ascent 11 and descent 2 it is 16 + 16 + 4 =
  // 36, which centres the line on the icon's middle at 32.
  const int textY = kMargin + kIconSize / 2 + (dialog.font->ascent - dialog.font->descent) / 2;
  XDrawString(dialog.display, dialog.window, dialog.gc, textX, textY, dialog.text,
              static_cast<int>(std::strlen(dialog.text)));
  const XRectangle& b = dialog.button;
  XDrawRectangle(dialog.display, dialog.window, dialog.gc, b.x, b.y, b.width, b.height);
  const int labelWidth = XTextWidth(dialog.font, "OK", 2);
  XDrawString(dialog.display, dialog.window, dialog.gc, b.x + (b.width - labelWidth) / 2,
              b.y + (b.height + dialog.font->ascent - dialog.font->descent) / 2, "OK", 2);
  XFlush(dialog.display);
}

// False only when the font is missing, before anything else is made, so the caller has nothing to
// free.
bool OpenDialog(Dialog& dialog, Window owner, const char* caption) {
  Display* display = dialog.display;
  dialog.font = XLoadQueryFont(display, "fixed");
  if (!dialog.font) return false;
  const int textWidth = XTextWidth(dialog.font, dialog.text, static_cast<int>(std::strlen(dialog.text)));
  // Room for the icon is kept even when none is drawn. A text 200 pixels wide gives max(280, 112)
  // = 280, with the button at x 100; the second value wins only for texts narrower than 32 pixels.
  dialog.width = std::max(kMargin * 3 + kIconSize + textWidth, 2 * kMargin + kButtonWidth);
  dialog.height = kMargin * 3 + kIconSize + kButtonHeight;
  dialog.button = {static_cast<short>((dialog.width - kButtonWidth) / 2),
                   static_cast<short>(dialog.height - kMargin - kButtonHeight), kButtonWidth, kButtonHeight};
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes = {};
  attributes.background_pixel = 0xE8E8E8;
  attributes.event_mask = ExposureMask | KeyPressMask | ButtonReleaseMask | StructureNotifyMask;
  dialog.window =
      XCreateWindow(display, RootWindow(display, screen), (DisplayWidth(display, screen) - dialog.width) / 2,
                    (DisplayHeight(display, screen) - dialog.height) / 2, static_cast<unsigned>(dialog.width),
                    static_cast<unsigned>(dialog.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, dialog.window, caption);
  // Without this protocol a window manager closes the window by cutting the client's connection,
  // which would end the program.
  Atom deleteWindow = AtomNamed("WM_DELETE_WINDOW");
  XSetWMProtocols(display, dialog.window, &deleteWindow, 1);
  Atom dialogType = AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
  // Xlib reads format 32 data as an array of longs, which is what an Atom is, so its address can
  // be passed as it stands.
  XChangeProperty(display, dialog.window, AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dialogType), 1);
  if (owner != None) XSetTransientForHint(display, dialog.window, owner);
  // The cursor may be hidden over our other windows; never over the box.
  dialog.cursor = XCreateFontCursor(display, XC_left_ptr);
  XDefineCursor(display, dialog.window, dialog.cursor);
  dialog.gc = XCreateGC(display, dialog.window, 0, nullptr);
  XSetFont(display, dialog.gc, dialog.font->fid);
  // Mapped last, so that a window manager finds the title, type and owner already set.
  XMapRaised(display, dialog.window);
  return true;
}

bool InButton(const Dialog& dialog, int x, int y) {
  const XRectangle& b = dialog.button;
  return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

// Xlib calls this with the display locked, so it must not call Xlib itself. Events it turns down
// stay queued, in order, for the other windows.
Bool IsDialogEvent(Display*, XEvent* event, XPointer window) {
  return event->xany.window == *reinterpret_cast<Window*>(window);
}

// The box's next event; false once an end signal has come, which ends the
// program as closing the box would.
bool NextDialogEvent(Dialog& dialog, XEvent* event) {
  for (;;) {
    // The queue comes before the wait: Xlib may already have read an event off the socket, which
    // would then show no input.
    if (XCheckIfEvent(dialog.display, event, IsDialogEvent, reinterpret_cast<XPointer>(&dialog.window)))
      return true;
    if (EndSignalArrived()) return false;
    WaitForInputOrEndSignal(ConnectionNumber(dialog.display), -1);
  }
}

// Until OK is pressed, or Return, Escape or Space, or the box is closed.
void RunDialog(Dialog& dialog) {
  for (;;) {
    XEvent event;
    if (!NextDialogEvent(dialog, &event)) return;
    switch (event.type) {
      case MapNotify:
        // With no window manager nobody hands out the keyboard focus. It is taken only at
        // MapNotify because the server refuses focus to a window that is not viewable.
        if (!HasWindowManager(dialog.display)) {
          XSetInputFocus(dialog.display, dialog.window, RevertToParent, CurrentTime);
        }
        break;
      case Expose:
        // The count tells how many Expose events still follow: for 2, 1, 0 the box is drawn once,
        // at the last.
        if (event.xexpose.count == 0) Draw(dialog);
        break;
      case KeyPress: {
        // Index 0 is the key's unshifted symbol, so Shift and Caps Lock make no difference.
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) return;
        break;
      }
      case ButtonRelease:
        // Only the place of the release counts: moving off OK before letting go keeps the box
        // open.
        if (InButton(dialog, event.xbutton.x, event.xbutton.y)) return;
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == AtomNamed("WM_DELETE_WINDOW")) return;
        break;
      default:
        break;
    }
  }
}

void CloseDialog(Dialog& dialog) {
  XFreeGC(dialog.display, dialog.gc);
  XDestroyWindow(dialog.display, dialog.window);
  XFreeCursor(dialog.display, dialog.cursor);
  XFreeFont(dialog.display, dialog.font);
  // No other X call may follow soon, and unsent requests would leave the box on the screen.
  XFlush(dialog.display);
}

}  // namespace

// Blocks until the box is closed, and returns silently when it can't be shown.
void ShowMessageBox(const subset::WindowRecord* owner, const char* text, const char* caption,
                    bool exclamation) {
  Display* display = Connection();
  // Inside a host nothing of ours may appear outside its window.
  if (!display || HostWindow() != None) return;
  Dialog dialog = {};
  dialog.display = display;
  dialog.text = text;
  dialog.exclamation = exclamation;
  if (!OpenDialog(dialog, owner ? NativeOf(*owner) : None, caption)) return;
  // A window on the screen: an end signal takes it away in order.
  platform::BeginHolding();
  RunDialog(dialog);
  CloseDialog(dialog);
  platform::EndHolding();
}

}  // namespace platform::x11
