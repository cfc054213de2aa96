// The Wayland backend's table: the shared subset's calls carried out over
// wayland-client, xdg-shell and EGL.
#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/wayland/Connect.h"
#include "platform/wayland/Layer.h"

namespace platform::wayland {
namespace {

bool Connected() { return TheGlobals() != nullptr; }

// The outputs side by side in buffer pixels, or the one output: a
// full-screen window covers it.
bool DesktopSize(int* width, int* height) {
  if (!Connected()) return false;
  const std::vector<PlacedOutput> outputs = SpannedOutputs();
  if (!outputs.empty()) {
    *width = 0;
    *height = 0;
    for (const PlacedOutput& output : outputs) {
      *width = std::max(*width, static_cast<int>(output.rect.right));
      *height = std::max(*height, static_cast<int>(output.rect.bottom));
    }
    return true;
  }
  const Output* output = MainOutput();
  if (!output) return false;
  *width = output->width;
  *height = output->height;
  return true;
}

// Each output is a monitor, the main one first; one output is the desktop.
bool ReadMonitors(std::vector<RECT>* monitors) {
  const std::vector<PlacedOutput> outputs = SpannedOutputs();
  if (outputs.empty()) return subset::DesktopAsOneMonitor(DesktopSize, monitors);
  monitors->clear();
  for (const PlacedOutput& output : outputs) monitors->push_back(output.rect);
  return true;
}

// Hosts hand over X windows only.
bool HasHostWindow() { return false; }

void TranslatePendingEvents() {
  if (!Connected()) return;
  DispatchPending();
  subset::ForEachWindowRecord([](WindowRecord& record) { subset::ReportSeen(record, ReadClientSize); });
}

int EventDescriptor() { return Connected() ? wl_display_get_fd(TheGlobals()->display) : -1; }

}  // namespace

bool Connect(subset::Backend* backend, std::string* failure) {
  *backend = {
      "wayland",       Connected,           DesktopSize,          HasHostWindow,     TranslatePendingEvents,
      EventDescriptor, CreateNativeSurface, DestroyNativeSurface, ShowNativeSurface, NativeSurfaceRect,
      ApplyCursor,     HoldOffIdle,         ReleaseIdle,          ChoosePixelFormat, PixelFormatUsable,
      CreateContext,   MakeCurrent,         DeleteContext,        SwapBuffers,       nullptr,
      ReadMonitors};
  return OpenConnection(failure);
}

}  // namespace platform::wayland
