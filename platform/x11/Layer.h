#pragma once
// The layer's own interface: what its files share behind the Win32 calls.
// Each section names the file that carries it out. Only platform/x11/ and
// the layer's tests include this; the shell sees Win32Subset.h alone.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/x11/IdleInhibition.h"
#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

// ---- The connection (Connection.cpp) ---------------------------------------

// The one connection behind every window of the process, opened on first
// use from $DISPLAY; null when there is no usable display. X errors never
// end the program; losing the server does, with a message and status 1,
// also when the GL library crashes on the dead connection before Xlib sees
// it, inside a LostReplyCall.
Display* Connection();

// Lives around a GL library call that reads, unchecked, a reply of the
// server's that a dead server never sent (Connection.cpp): a crash inside
// it, once the server is gone, is the lost connection. Anywhere else a
// crash is a crash.
class LostReplyCall {
 public:
  LostReplyCall();
  ~LostReplyCall();
  LostReplyCall(const LostReplyCall&) = delete;
  LostReplyCall& operator=(const LostReplyCall&) = delete;
};

// The atom of `name`, interned once.
Atom AtomNamed(const char* name);

// The values of a 32-bit property of `type`; empty when it is missing, of
// another type, or the window is gone.
std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property, Atom type);

// True when an EWMH window manager runs on the display.
bool HasWindowManager(Display* display);

// Catches the X errors of the requests made while it lives, so that calls
// which must answer at once (context binding, window creation) can.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server's answers; true when any request failed. The
  // trap's last call: it ends without another wait.
  bool Failed();

 private:
  Display* display_;
  bool answered_ = false;
};

// While any window of ours exists, the X screen saver and monitor power
// saving stay off: the counterpart of the system commands that the window
// procedure swallows on Windows. One call per window made, one per window
// gone (ScreenSaverSuspension.cpp).
void SuspendScreenSaver(Display* display);
void ResumeScreenSaver(Display* display);

// ---- Window classes and window records (Windows.cpp) -----------------------

struct ClassRecord {
  std::string name;
  HINSTANCE instance;
  // The class styles play no part: every window has its own device context
  // (CS_OWNDC) and is redrawn whole each frame.
  WNDPROC windowProc;
  HCURSOR cursor;
};

// The token LoadCursor gives for the standard arrow.
HCURSOR ArrowCursorHandle();

// What the layer knows of each window it made.
struct WindowRecord {
  HWND handle;
  HDC dc;
  const ClassRecord* windowClass;
  std::string title;
  DWORD style;
  DWORD exStyle;
  // The outer rectangle asked for; on X it is also the client area.
  int x;
  int y;
  int width;
  int height;
  LONG_PTR userData;
  // Null until SetPixelFormat or the first show makes the X window.
  Window native;
  Colormap colormap;
  // Set by SetPixelFormat; the X window is made with its visual.
  GLXFBConfig pixelFormat;
  // The X window went away without us (a window manager destroyed it).
  bool nativeGone;
  // A child filling the host's window, not a window of the desktop.
  bool hosted;
  // An end signal has sent WM_CLOSE.
  bool closedBySignal;
  // Full screen outside a host: it holds the session's idle inhibition.
  bool holdsIdleInhibition;
  bool shown;
  // The first show has sent WM_SIZE.
  bool sizeReported;
  bool iconic;
  // Unmapped by someone else (a window manager's "show desktop"), or covered
  // entirely by other windows.
  bool unmapped;
  bool obscured;
  // What the window procedure was last told: minimised, as on Windows, while
  // the window can't be seen in any of the ways above.
  bool minimised;
  bool maximized;
  // The client size last reported with WM_SIZE.
  int clientWidth;
  int clientHeight;
  // GetDC calls not yet balanced by ReleaseDC.
  int dcUses;
};

WindowRecord* FindWindowRecord(HWND handle);
WindowRecord* FindWindowRecordByNative(Window native);
WindowRecord* FindWindowRecordByDc(HDC dc);

// The records in creation order.
int WindowRecordCount();
WindowRecord& WindowRecordAt(int index);

// Calls `visit` on every live record; `visit` must not add or remove any.
template <typename Visit>
void ForEachWindowRecord(Visit visit) {
  for (int i = 0; i < WindowRecordCount(); ++i) visit(WindowRecordAt(i));
}

// ---- The X window behind a record (NativeWindows.cpp) ----------------------

// Makes the X window, unmapped, with the visual of the record's pixel
// format (or the screen's own), its window manager hints and cursor.
bool CreateNativeWindow(WindowRecord& record);

// Destroys the X window unless someone else already did.
void DestroyNativeWindow(WindowRecord& record);

// The window is gone: what it held off (the X screen saver, the session's
// blanking) may come back.
void ReleaseHeldOff(Display* display, WindowRecord& record);

// Both maximized states are in the window's _NET_WM_STATE.
bool IsMaximized(Display* display, Window window);

// ---- A host's window (HostWindow.cpp) --------------------------------------

// None while the program makes its own windows.
Window HostWindow();

// The host window's size; false when it is gone.
bool HostSize(Display* display, int* width, int* height);

// False while the host or any of its ancestors is unmapped: the windows
// inside can't be seen. Read again only when one is mapped, unmapped or
// reparented, never per frame.
bool HostViewable();

// Events of the host window and its ancestors: a new size of the host goes
// on to every window of ours inside it, their mapping to HostViewable. False
// for the events of other windows.
bool FollowHostEvent(const XEvent& event);

// ---- Messages (Messages.cpp) -----------------------------------------------

// Queues a message made from an X event.
void QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once, as SendMessage does; 0 when the
// window is unknown.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops what is still queued for a destroyed window.
void DiscardMessagesOf(HWND window);

// ---- X events as messages (Events.cpp) -------------------------------------

// Reads every event the server has sent and queues what it means.
void TranslatePendingEvents();

// ---- Keys (Keys.cpp) -------------------------------------------------------

// A key press or release as WM_KEYDOWN / WM_KEYUP, or the WM_SYS forms.
void QueueKeyMessage(HWND window, XKeyEvent& event);

// `unshifted` is the key's first symbol, which names the key whatever the
// modifiers (letters come lower case); `interpreted` is the symbol under the
// current modifiers, which tells keypad digits from keypad navigation as Num
// Lock does. 0 for keys Windows has no code for.
WPARAM VirtualKeyFor(KeySym unshifted, KeySym interpreted);

// ---- Pixel formats and GL contexts (GlContexts.cpp) ------------------------

// The GLX configuration of a pixel format's number (from 1, in the
// server's order); null when there is none.
GLXFBConfig PixelFormatConfig(Display* display, int format);

// Makes no context current if the current one draws to `native`, which is
// going away.
void UnbindContextsDrawingTo(Window native);

int LiveRenderingContexts();

}  // namespace platform::x11
