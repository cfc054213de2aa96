#pragma once
// The one table through which the shared Win32 subset reaches a window
// system. Each backend's Connect fills it (platform/x11/, platform/wayland/);
// platform/select/ chooses one before WinMain and hands it to UseBackend.
// Only the layer below the Win32 names looks in it: the shell and the core
// never do.
#include <vector>

#include "platform/linux/Layer.h"

namespace platform::subset {

struct Backend {
  // "x11" or "wayland": what --backend and the environment name.
  const char* name;

  // ---- The connection and the desktop.
  // The window system answers: windows can be made.
  bool (*connected)();
  // The desktop's size in pixels: a host's window's, or the screen's (the
  // output's buffer size). False when it cannot be read.
  bool (*desktopSize)(int* width, int* height);
  // A screen-saver host's window is the desktop (X only).
  bool (*hasHostWindow)();

  // ---- Events.
  // Reads every event that has arrived, without waiting, and queues what it
  // means; sends what the backend has buffered.
  void (*translatePendingEvents)();
  // The descriptor the queue's wait watches for events; -1 without one.
  int (*eventDescriptor)();

  // ---- Native windows.
  // Makes the window behind `record`, not yet shown, with the visual of its
  // pixel format (when set) and what it tells the desktop (title, class,
  // frame, full screen).
  bool (*createNativeWindow)(WindowRecord& record);
  // Destroys it (unless `record.nativeGone`) and frees what it held.
  void (*destroyNativeWindow)(WindowRecord& record);
  void (*showNativeWindow)(WindowRecord& record);
  // Where the window is on the desktop and its client size; false leaves
  // `rect` as it was.
  bool (*nativeWindowRect)(const WindowRecord& record, RECT* rect);
  // Gives the window the cursor that CursorHidden and its class call for.
  void (*applyCursor)(const WindowRecord& record);
  // While a window of the desktop exists (not a host's child), what would
  // blank the screen is held off: the X screen saver, a compositor's idle.
  // True when that covers the session's blanking too, so that no D-Bus
  // inhibition is needed.
  bool (*holdOff)(WindowRecord& record);
  void (*releaseHeldOff)(WindowRecord& record);

  // ---- Pixel formats and GL contexts.
  // The closest format to `wanted`, 0 when none can draw to a window.
  int (*choosePixelFormat)(const PIXELFORMATDESCRIPTOR& wanted);
  // `format` names a format that can draw to a window.
  bool (*pixelFormatUsable)(int format);
  // A context for windows of `record`'s pixel format; null on failure.
  void* (*createContext)(WindowRecord& record);
  // `record` null and `context` null: none current.
  bool (*makeCurrent)(WindowRecord* record, void* context);
  void (*deleteContext)(void* context);
  bool (*swapBuffers)(WindowRecord& record);

  // ---- The message box beyond standard error.
  // Shows a dialog and waits until it is dismissed or an end signal comes;
  // nothing when there is no way to show one. `owner` may be null.
  void (*showMessageBox)(const WindowRecord* owner, const char* text, const char* caption, bool exclamation);

  // ---- The monitors.
  // The desktop's monitors in desktop pixels, primary first, each rectangle
  // once; the whole desktop as one when the window system lists none, and a
  // host's window as the one monitor. False, with none, without a display.
  // Outside a host the first call starts following them: a change of the
  // monitors or of the desktop's size sends WM_DISPLAYCHANGE to every
  // window outside a host.
  bool (*readMonitors)(std::vector<RECT>* monitors);
};

// readMonitors for a window system that shows a full-screen window on one
// monitor: the desktop of `desktopSize`.
bool DesktopAsOneMonitor(bool (*desktopSize)(int* width, int* height), std::vector<RECT>* monitors);

// True when every function of `backend` is set.
bool IsComplete(const Backend& backend);

// From here on the subset calls `backend`.
void UseBackend(const Backend& backend);

// The backend in use; before UseBackend, one that has no window system:
// windows cannot be made and no message can arrive.
const Backend& TheBackend();

}  // namespace platform::subset
