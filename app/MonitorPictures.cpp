/*
 * Reads the monitors' rectangles with the primary in front and uses them to find where a window or
 * its pictures go. ReadMonitors makes a fresh enumeration on each call, with AddMonitor filling
 * the list it is given; ReadPrimaryMonitor takes the first entry, while PlacePictures cuts each
 * one to the window and hands the results to the scene.
 */
#include "app/MonitorPictures.h"

#include "scene/KaleidoscopeScene.h"

namespace {

// The monitors of one enumeration, the primary first.
struct MonitorRects {
  RECT rects[kMaxPictures];
  int count;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
  MonitorRects& monitors = *reinterpret_cast<MonitorRects*>(data);
  if (monitors.count == kMaxPictures) return FALSE;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  const bool primary = GetMonitorInfo(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  // Windows promises no order; the primary goes first.
  int at = monitors.count++;
  if (primary) {
    // Moves the entries up by one to free slot 0: with A and B stored, a primary C gives C, A, B.
    for (; at > 0; --at) monitors.rects[at] = monitors.rects[at - 1];
  }
  monitors.rects[at] = *rect;
  return TRUE;
}

MonitorRects ReadMonitors() {
  MonitorRects monitors = {};
  if (!EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors))) {
    monitors.count = 0;
  }
  return monitors;
}

LONG Larger(LONG a, LONG b) { return a > b ? a : b; }
LONG Smaller(LONG a, LONG b) { return a < b ? a : b; }

}  // namespace

bool ReadPrimaryMonitor(RECT* rect) {
  const MonitorRects monitors = ReadMonitors();
  if (monitors.count == 0) return false;
  *rect = monitors.rects[0];
  return true;
}

void PlacePictures(GLWindow& window) {
  if (!window.scene) return;
  RECT area = {};
  if (window.fullscreen != 1 || IsWindowInHost(window.hwnd) || !GetWindowRect(window.hwnd, &area)) {
    window.scene->SetPictures(nullptr, 0);
    return;
  }
  // On Windows the full-screen window is the primary monitor's size, so it
  // covers that monitor alone.
  const MonitorRects monitors = ReadMonitors();
  PictureRect places[kMaxPictures];
  int count = 0;
  for (int i = 0; i < monitors.count; ++i) {
    const RECT& monitor = monitors.rects[i];
    const LONG left = Larger(monitor.left, area.left);
    const LONG top = Larger(monitor.top, area.top);
    const LONG right = Smaller(monitor.right, area.right);
    const LONG bottom = Smaller(monitor.bottom, area.bottom);
    // Monitors that miss the window or only touch its edge are left out.
    if (right <= left || bottom <= top) continue;
    // Places are relative to the window's corner, not the desktop's: with the window's left at
    // -1280, a monitor starting at 0 gets 1280.
    places[count++] = {left - area.left, top - area.top, right - left, bottom - top};
  }
  window.scene->SetPictures(places, count);
}
