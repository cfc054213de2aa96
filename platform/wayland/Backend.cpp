// The Wayland backend's table: the shared subset's calls carried out over
// wayland-client, xdg-shell and EGL.
#include <poll.h>

#include <vector>

#include "platform/wayland/Connect.h"
#include "platform/wayland/Layer.h"

namespace platform::wayland {
namespace {

bool Connected() { return TheGlobals() != nullptr; }

// The output's size in buffer pixels: a full-screen window covers it.
bool DesktopSize(int* width, int* height) {
  if (!Connected()) return false;
  const Output* output = MainOutput();
  if (!output) return false;
  *width = output->width;
  *height = output->height;
  return true;
}

// The one output a full-screen surface covers, as the desktop is: each
// output's own surface is yet to come.
bool ReadMonitors(std::vector<RECT>* monitors) { return subset::DesktopAsOneMonitor(DesktopSize, monitors); }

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
