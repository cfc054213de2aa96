// EnumDisplayMonitors and GetMonitorInfo over the backend's list of
// monitors. A handle is its place in the list of the last enumeration.
#include <cstddef>
#include <vector>

#include "platform/linux/Backend.h"

namespace platform::subset {
namespace {

// The list of the last enumeration, which its handles name.
std::vector<RECT> enumerated;

HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t{index + 1}); }

// The rectangle a handle names; null for a handle of no monitor.
const RECT* MonitorOf(HMONITOR monitor) {
  const uintptr_t number = reinterpret_cast<uintptr_t>(monitor);
  if (number == 0 || number > enumerated.size()) return nullptr;
  return &enumerated[number - 1];
}

}  // namespace

bool DesktopAsOneMonitor(bool (*desktopSize)(int* width, int* height), std::vector<RECT>* monitors) {
  monitors->clear();
  int width = 0;
  int height = 0;
  if (!desktopSize(&width, &height)) return false;
  monitors->push_back({0, 0, width, height});
  return true;
}

}  // namespace platform::subset

namespace subset = platform::subset;

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC visit, LPARAM data) {
  if (dc || clip || !visit) return FALSE;
  if (!subset::TheBackend().readMonitors(&subset::enumerated) || subset::enumerated.empty()) return FALSE;
  // A copy: the procedure may enumerate again.
  const std::vector<RECT> monitors = subset::enumerated;
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT rect = monitors[i];
    if (!visit(subset::HandleOf(i), nullptr, &rect, data)) break;
  }
  return TRUE;
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  const RECT* rect = subset::MonitorOf(monitor);
  if (!rect || !info || info->cbSize != sizeof(MONITORINFO)) return FALSE;
  info->rcMonitor = *rect;
  info->rcWork = *rect;
  info->dwFlags = monitor == subset::HandleOf(0) ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
