// The X window behind a window record: made with the visual of its pixel
// format, with what it tells the window manager, mapped, and given the
// cursor that ShowCursor's display count calls for.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/linux/ProgramIcon.h"
#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

// ---- Window manager hints: the EWMH and ICCCM properties behind the Win32
// styles and WM_SIZE's kinds.

void SetAtoms(Display* display, Window window, const char* property, const std::vector<Atom>& atoms) {
  XChangeProperty(display, window, AtomNamed(property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SetTitle(Display* display, const WindowRecord& record) {
  XStoreName(display, NativeOf(record), record.title.c_str());
  XChangeProperty(display, NativeOf(record), AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(record.title.c_str()),
                  static_cast<int>(record.title.size()));
}

// The class, and the process as the desktop finds it: its id with the
// machine it runs on, which a process id means nothing without (and which
// EWMH wants beside it).
void SetClassAndProcess(Display* display, const WindowRecord& record) {
  std::string resourceName = program_invocation_short_name;
  std::string resourceClass = record.windowClass->name;
  XClassHint classHint = {&resourceName[0], &resourceClass[0]};
  XSetClassHint(display, NativeOf(record), &classHint);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return;
  char* names[] = {host};
  XTextProperty machine = {};
  if (!XStringListToTextProperty(names, 1, &machine)) return;
  XSetWMClientMachine(display, NativeOf(record), &machine);
  XFree(machine.value);
  const long pid = getpid();
  XChangeProperty(display, NativeOf(record), AtomNamed("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The program's icon for the task bar and the window switcher: each
// picture as its width, its height and its pixels, 32-bit items that Xlib
// takes as longs.
void SetIcon(Display* display, const WindowRecord& record) {
  std::vector<long> items;
  for (const subset::IconPicture& picture : subset::ProgramIconPictures()) {
    items.push_back(picture.width);
    items.push_back(picture.height);
    items.insert(items.end(), picture.pixels.begin(), picture.pixels.end());
  }
  if (items.empty()) return;
  XChangeProperty(display, NativeOf(record), AtomNamed("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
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
  XSetWMNormalHints(display, NativeOf(record), size);
  XFree(size);

  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  XSetWMHints(display, NativeOf(record), hints);
  XFree(hints);
}

// The window manager's states the styles ask for: full screen for a window
// made over the whole screen, above the others for WS_EX_TOPMOST.
std::vector<Atom> StyleStates(const WindowRecord& record) {
  std::vector<Atom> states;
  if (record.x11->coversScreen) states.push_back(AtomNamed("_NET_WM_STATE_FULLSCREEN"));
  if (record.exStyle & WS_EX_TOPMOST) states.push_back(AtomNamed("_NET_WM_STATE_ABOVE"));
  return states;
}

void SetStyleStates(Display* display, const WindowRecord& record) {
  const bool popup = (record.style & WS_POPUP) != 0;
  if (popup) {
    // The Motif hints' decorations field: none.
    const long motifHints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, NativeOf(record), AtomNamed("_MOTIF_WM_HINTS"), AtomNamed("_MOTIF_WM_HINTS"), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(motifHints), 5);
  }
  const std::vector<Atom> states = StyleStates(record);
  if (!states.empty()) SetAtoms(display, NativeOf(record), "_NET_WM_STATE", states);
  SetAtoms(display, NativeOf(record), "_NET_WM_WINDOW_TYPE", {AtomNamed("_NET_WM_WINDOW_TYPE_NORMAL")});
}

// Title, class, process, icon, close protocol, position and size, and for the styles: no
// frame for WS_POPUP, fullscreen for a popup that covers the screen, above
// the others for WS_EX_TOPMOST. Set before the window is first mapped.
void SetWindowManagerHints(Display* display, const WindowRecord& record) {
  SetTitle(display, record);
  SetClassAndProcess(display, record);
  SetIcon(display, record);
  SetPlacement(display, record);
  Atom deleteWindow = AtomNamed("WM_DELETE_WINDOW");
  XSetWMProtocols(display, NativeOf(record), &deleteWindow, 1);
  SetStyleStates(display, record);
}

// ---- The cursor.

Cursor BlankCursor(Display* display) {
  static Cursor blank = None;
  if (blank != None) return blank;
  static const char noBits[1] = {0};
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

bool IsFullScreen(Display* display, const WindowRecord& record) {
  const int screen = DefaultScreen(display);
  return subset::IsFullScreen(record, DisplayWidth(display, screen), DisplayHeight(display, screen));
}

void ApplyCursor(const WindowRecord& record) {
  Display* display = Connection();
  if (!display || !record.NativeLive()) return;
  const Window native = NativeOf(record);
  // Inside a host the pointer shows the host's cursor, hidden or not.
  if (record.hosted) {
    XUndefineCursor(display, native);
  } else if (subset::CursorHidden()) {
    XDefineCursor(display, native, BlankCursor(display));
  } else if (record.windowClass->cursor == subset::ArrowCursorHandle()) {
    XDefineCursor(display, native, ArrowCursor(display));
  } else {
    XUndefineCursor(display, native);
  }
  XFlush(display);
}

WindowRecord* FindWindowRecordByNative(Window native) {
  if (native == None) return nullptr;
  for (int i = 0; i < subset::WindowRecordCount(); ++i) {
    WindowRecord& record = subset::WindowRecordAt(i);
    if (NativeOf(record) == native && !record.nativeGone) return &record;
  }
  return nullptr;
}

bool CreateNativeWindow(WindowRecord& record) {
  Display* display = Connection();
  if (!display) return false;
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  // Inside a host the window fills the host's, whatever size was asked.
  const Window parent = record.hosted ? HostWindow() : root;
  if (record.hosted) {
    record.x = 0;
    record.y = 0;
    if (!HostSize(display, &record.width, &record.height)) return false;
  }
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  if (record.pixelFormat) {
    GLXFBConfig config = PixelFormatConfig(display, record.pixelFormat);
    XVisualInfo* info = config ? glXGetVisualFromFBConfig(display, config) : nullptr;
    if (!info) return false;
    visual = info->visual;
    depth = info->depth;
    XFree(info);
  }

  ErrorTrap trap(display);
  XSetWindowAttributes attributes = {};
  attributes.colormap = XCreateColormap(display, root, visual, AllocNone);
  // No background: OpenGL paints every pixel, and the server painting first
  // would only flicker.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  // On the root itself the picture is the desktop's background: out of a
  // window manager's hands, and below every other window.
  const bool onRoot = record.hosted && parent == root;
  attributes.override_redirect = onRoot ? True : False;
  attributes.event_mask =
      KeyPressMask | KeyReleaseMask | StructureNotifyMask | PropertyChangeMask | VisibilityChangeMask;
  // X has no empty windows; Windows has.
  const unsigned width = static_cast<unsigned>(std::max(record.width, 1));
  const unsigned height = static_cast<unsigned>(std::max(record.height, 1));
  const Window native = XCreateWindow(
      display, parent, record.x, record.y, width, height, 0, depth, InputOutput, visual,
      CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect, &attributes);
  if (trap.Failed()) {
    if (native != None) XDestroyWindow(display, native);
    XFreeColormap(display, attributes.colormap);
    return false;
  }
  if (onRoot) XLowerWindow(display, native);
  record.x11 = new NativeWindow{native, attributes.colormap, !record.hosted && IsFullScreen(display, record)};
  // Inside a host the window manager never sees the window.
  if (!record.hosted) SetWindowManagerHints(display, record);
  return true;
}

void DestroyNativeWindow(WindowRecord& record) {
  Display* display = Connection();
  if (!display || !record.x11) return;
  if (!record.nativeGone) XDestroyWindow(display, record.x11->window);
  XFreeColormap(display, record.x11->colormap);
  XFlush(display);
  delete record.x11;
  record.x11 = nullptr;
}

void ShowNativeWindow(WindowRecord& record) {
  Display* display = Connection();
  // Inside a host the window keeps its place among the host's own.
  if (!record.nativeGone) {
    if (record.hosted) {
      XMapWindow(display, NativeOf(record));
    } else {
      XMapRaised(display, NativeOf(record));
      AskToSpanMonitors(display, record);
    }
  }
  XFlush(display);
}

// A manager that takes a window up only after its states were set never
// hears of them, and may write its own over them when the window asks to be
// mapped: Xwayland's, which starts with the first client and on a busy
// machine is still catching up on the new window then.
void AskForMissingStates(Display* display, const WindowRecord& record) {
  if (!record.x11 || record.nativeGone) return;
  const std::vector<unsigned long> present =
      ReadProperty32(display, NativeOf(record), AtomNamed("_NET_WM_STATE"), XA_ATOM);
  std::vector<Atom> missing;
  for (Atom state : StyleStates(record)) {
    if (std::find(present.begin(), present.end(), state) == present.end()) missing.push_back(state);
  }
  if (missing.empty()) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = NativeOf(record);
  event.xclient.message_type = AtomNamed("_NET_WM_STATE");
  event.xclient.format = 32;
  // Add, up to two states, from an application.
  event.xclient.data.l[0] = 1;
  event.xclient.data.l[1] = static_cast<long>(missing[0]);
  event.xclient.data.l[2] = missing.size() > 1 ? static_cast<long>(missing[1]) : 0;
  event.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &event);
  XFlush(display);
}

bool IsMaximized(Display* display, Window window) {
  bool vertical = false;
  bool horizontal = false;
  for (unsigned long state : ReadProperty32(display, window, AtomNamed("_NET_WM_STATE"), XA_ATOM)) {
    vertical |= state == AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT");
    horizontal |= state == AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ");
  }
  return vertical && horizontal;
}

}  // namespace platform::x11
