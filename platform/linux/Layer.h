#pragma once
// What the Win32 subset's shared files and the window-system backends share
// behind the Win32 calls, with no window-system type in it. Each section
// names the file that carries it out. Only platform/ and the layer's tests
// include this; the shell sees Win32Subset.h alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/linux/Win32Subset.h"

namespace platform::x11 {
struct NativeWindow;
}
namespace platform::wayland {
struct NativeSurface;
}
namespace platform::web {
struct PageCanvas;
}

namespace platform::subset {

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
  // The outer rectangle asked for; on Linux it is also the client area.
  int x;
  int y;
  int width;
  int height;
  LONG_PTR userData;
  // The backend's window behind the record: null until SetPixelFormat or
  // the first show makes it. One of them at most, the chosen backend's.
  x11::NativeWindow* x11;
  wayland::NativeSurface* wayland;
  web::PageCanvas* web;
  // Set by SetPixelFormat (its number, from 1); 0 before.
  int pixelFormat;
  // The native window went away without us (a window manager or the
  // compositor destroyed it).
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
  // Inside a host whose window can't be seen.
  bool hostHidden;
  // What the window procedure was last told: minimised, as on Windows, while
  // the window can't be seen in any of the ways above.
  bool minimised;
  bool maximized;
  // The client size last reported with WM_SIZE.
  int clientWidth;
  int clientHeight;
  // GetDC calls not yet balanced by ReleaseDC.
  int dcUses;

  bool HasNative() const { return x11 != nullptr || wayland != nullptr || web != nullptr; }
  // The native window exists and is still there to draw to.
  bool NativeLive() const { return HasNative() && !nativeGone; }
};

WindowRecord* FindWindowRecord(HWND handle);
WindowRecord* FindWindowRecordByDc(HDC dc);

// The records in creation order.
int WindowRecordCount();
WindowRecord& WindowRecordAt(int index);

// Calls `visit` on every live record; `visit` must not add or remove any.
template <typename Visit>
void ForEachWindowRecord(Visit visit) {
  for (int i = 0; i < WindowRecordCount(); ++i) visit(WindowRecordAt(i));
}

// A frameless window over the whole desktop of `desktopWidth` ×
// `desktopHeight`.
bool IsFullScreen(const WindowRecord& record, int desktopWidth, int desktopHeight);

// ---- Messages (Messages.cpp) -----------------------------------------------

// Queues a message made from a window-system event.
void QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once, as SendMessage does; 0 when the
// window is unknown.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops what is still queued for a destroyed window.
void DiscardMessagesOf(HWND window);

// ---- What can be seen, and sizes (Visibility.cpp) --------------------------

// WM_SIZE with the client size last read, SIZE_MAXIMIZED while maximized.
void QueueSize(WindowRecord& record);

// A window that can't be seen is minimised for the window procedure, which
// then stops drawing, and restored when it can be seen again; the messages
// are those Windows sends when a window is minimised and restored. Called
// once the events at hand are read: a window destroyed by someone else is
// closed, not minimised. `readClientSize` brings the client size up to date
// before the restored size is reported.
void ReportSeen(WindowRecord& record, void (*readClientSize)(WindowRecord&));

// A native window that someone else destroyed: the window is closed, as if
// by its close box, and what it held off may come back.
void ReportNativeGone(WindowRecord& record);

// ---- Keys (Keys.cpp) -------------------------------------------------------

// `unshifted` is the key's symbol in the active group without modifiers,
// which names the key whatever Shift or Caps Lock say (letters come lower
// case); `interpreted` is the symbol under the current modifiers, which tells
// keypad digits from keypad navigation as Num Lock does. Both are key symbols
// as X and xkbcommon number them. 0 for keys Windows has no code for.
WPARAM VirtualKeyFor(uint32_t unshifted, uint32_t interpreted);

struct KeyEvent {
  uint32_t unshifted;
  uint32_t interpreted;
  // The key's XKB name (AE01, AB07), which says where it sits on the board;
  // empty when the keymap has none.
  std::string_view keyName;
  // The evdev scan code.
  unsigned scanCode;
  bool release;
  // Alt was held before this event.
  bool altHeld;
};

// A key press or release as WM_KEYDOWN / WM_KEYUP, or the WM_SYS forms,
// with the code Windows gives the key on the user's layout (VirtualKeyAt,
// KeyPositions.h).
void QueueKeyMessage(HWND window, const KeyEvent& event);

// ---- Rendering contexts (GlContexts.cpp) -----------------------------------

// Makes no context current if the current one draws to `record`'s window,
// which is going away.
void UnbindContextsDrawingTo(const WindowRecord& record);

int LiveRenderingContexts();

// ---- The cursor (Windows.cpp) ----------------------------------------------

// ShowCursor's display count is below 0.
bool CursorHidden();

// ---- The native window's lifetime (NativeWindowLife.cpp) -------------------

// Makes the backend's window behind the record, and with it what a window
// on the screen holds: the end signals' orderly end, the cursor, and outside
// a host whatever the backend holds off (the screen saver, the session's
// blanking).
bool MakeNativeWindow(WindowRecord& record);

// Destroys it unless someone else already did, and gives back what it held.
void RemoveNativeWindow(WindowRecord& record);

}  // namespace platform::subset
