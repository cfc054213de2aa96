#pragma once
// The X backend's own interface: what its files share behind the backend
// table (platform/linux/Backend.h). Each section names the file that
// carries it out. Only platform/x11/ and the layer's tests include this.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/linux/Backend.h"
#include "platform/x11/Connect.h"

namespace platform::x11 {

// The shared records and queue, which every file here works with.
using subset::ForEachWindowRecord;
using subset::QueueInput;
using subset::WindowRecord;

// ---- The connection (Connection.cpp) ---------------------------------------

// The one connection behind every window of the process, opened on first
// use from $DISPLAY; null when there is no usable display. X errors never
// end the program; losing the server does, with a message and status 1,
// also when the GL library crashes on the dead connection before Xlib sees
// it, inside a LostReplyCall.
Display* Connection();

// Why Connection() has none, as one line for standard error.
std::string ConnectionFailure();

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

// ---- The X window behind a window record (NativeWindows.cpp) -------------

// What the shared record (platform/linux/Layer.h) points at on X.
struct NativeWindow {
  Window window;
  Colormap colormap;
  // Made over the whole screen outside a host: it follows the screen's size.
  bool coversScreen;
};

// The X window of a record; None before it is made.
inline Window NativeOf(const subset::WindowRecord& record) { return record.x11 ? record.x11->window : None; }

// The record whose X window is `native`, while that window is there.
subset::WindowRecord* FindWindowRecordByNative(Window native);

// Makes the X window, unmapped, with the visual of the record's pixel
// format (or the screen's own), and outside a host its window manager
// hints.
bool CreateNativeWindow(subset::WindowRecord& record);

// Destroys the X window unless someone else already did, and frees what
// went with it.
void DestroyNativeWindow(subset::WindowRecord& record);

// Maps it; inside a host it keeps its place among the host's own windows.
void ShowNativeWindow(subset::WindowRecord& record);

// Gives the X window the cursor ShowCursor's count and its class call for.
void ApplyCursor(const subset::WindowRecord& record);

// A frameless window over the whole screen.
bool IsFullScreen(Display* display, const subset::WindowRecord& record);

// Both maximized states are in the window's _NET_WM_STATE.
bool IsMaximized(Display* display, Window window);

// Once mapped under a window manager: the states set before the map
// (full screen, above) that its _NET_WM_STATE lacks are asked for again, as
// a mapped window asks for them.
void AskForMissingStates(Display* display, const subset::WindowRecord& record);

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

// ---- Monitors (RandrMonitors.cpp) ------------------------------------------

// The backend's readMonitors: RandR 1.5's monitors (also those that
// `xrandr --setmonitor` makes), or the whole screen without them.
bool ReadMonitors(std::vector<RECT>* monitors);

// Events of the root and of RandR once ReadMonitors has started following
// the monitors: noted, and Xlib's screen size brought up to date. False for
// other events.
bool FollowMonitorEvent(XEvent& event);

// After the events at hand, once for any number of changes noted: a window
// that covered the screen covers it again (unless a window manager does
// that), and every window outside a host gets WM_DISPLAYCHANGE.
void ReportMonitorChange(Display* display);

// A window manager sizes a full-screen window to one monitor: a window
// that covered the screen asks it (_NET_WM_FULLSCREEN_MONITORS, where it is
// supported) to span every monitor, once mapped and after each change.
void AskToSpanMonitors(Display* display, const WindowRecord& record);

// ---- X events as messages (Events.cpp) -------------------------------------

// Reads every event the server has sent and queues what it means.
void TranslatePendingEvents();

// ---- Keys (KeyEvents.cpp) -------------------------------------------------

// A key press or release as WM_KEYDOWN / WM_KEYUP, or the WM_SYS forms,
// with the key's symbol in the active group and its XKB name.
void QueueKeyMessage(HWND window, XKeyEvent& event);

// Asks the server to announce new keymaps, once the connection is open.
void WatchKeymapChanges(Display* display);

// A new keymap's event: the keys are read anew. False for any other event.
bool FollowKeymapEvent(XEvent& event);

// ---- Pixel formats and GL contexts (GlContexts.cpp) ------------------------

// The GLX configuration of a pixel format's number (from 1, in the
// server's order); null when there is none.
GLXFBConfig PixelFormatConfig(Display* display, int format);

// The closest format to `wanted`, 0 when none can draw to a window.
int ChoosePixelFormat(const PIXELFORMATDESCRIPTOR& wanted);
bool PixelFormatUsable(int format);
void* CreateContext(subset::WindowRecord& record);
bool MakeCurrent(subset::WindowRecord* record, void* context);
void DeleteContext(void* context);
bool SwapBuffers(subset::WindowRecord& record);

}  // namespace platform::x11
