// The surface behind a window record: an xdg_toplevel, full screen or an
// ordinary window with the compositor's frame, drawn through an EGL window
// at the output's real pixel size; its configure events as WM_SIZE,
// WM_ACTIVATE and WM_CLOSE, and frame callbacks as "seen".
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "platform/wayland/Layer.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

struct NativeSurface {
  HWND handle;
  wl_surface* surface;
  xdg_surface* xdgSurface;
  xdg_toplevel* toplevel;
  zxdg_toplevel_decoration_v1* decoration;
  zwp_idle_inhibitor_v1* inhibitor;
  wp_fractional_scale_v1* fractional;
  wp_viewport* viewport;
  wl_egl_window* eglWindow;
  EGLSurface eglSurface;
  // A frame callback asked for with the last frame shown, not yet answered.
  wl_callback* frame;
  // Swaps passed over while it is unanswered.
  int swapsWithoutFrame;
  // The first configure has been acknowledged: buffers may be attached.
  bool configured;
  // The size in the compositor's logical units, and the scale: 120ths
  // (fractional-scale-v1's unit), from the preferred scale or the outputs'.
  int logicalWidth;
  int logicalHeight;
  int scale120;
  // The scale changed since the last frame shown.
  bool scaleChanged;
  // From the last xdg_toplevel.configure, until xdg_surface.configure.
  int pendingWidth;
  int pendingHeight;
  bool pendingActivated;
  bool pendingMaximized;
  bool activated;
  // Outputs the surface is on, for the integer buffer scale.
  std::vector<wl_output*> entered;
  // A full-screen window over several outputs: its buffer spans them all
  // (spanWidth x spanHeight), the main output shows its top-left part
  // (mainWidth x mainHeight) and each other output its own surface.
  bool spans;
  int spanWidth;
  int spanHeight;
  int mainWidth;
  int mainHeight;
  std::vector<OutputSurface*> others;
};

namespace {

// Swaps passed over with the last frame still unshown before the window is
// unseen: the compositor asks for no frames of a hidden surface.
constexpr int kSwapsUntilUnseen = 3;

int BufferSize(int logical, int scale120) {
  return static_cast<int>(std::lround(static_cast<double>(logical) * scale120 / 120.0));
}

int LogicalSize(int buffer, int scale120) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(buffer) * 120.0 / scale120)));
}

NativeSurface& SurfaceOf(const WindowRecord& record) { return *record.wayland; }

WindowRecord* RecordOf(void* data) {
  return subset::FindWindowRecord(static_cast<NativeSurface*>(data)->handle);
}

// The integer scale of the outputs a surface is on (the largest), or of the
// main output before it is on any.
int OutputScale(const NativeSurface& surface) {
  int scale = 0;
  for (const Output& output : TheGlobals()->outputs) {
    if (std::find(surface.entered.begin(), surface.entered.end(), output.output) != surface.entered.end()) {
      scale = std::max(scale, output.scale);
    }
  }
  if (scale == 0) scale = MainOutput() ? MainOutput()->scale : 1;
  return std::max(scale, 1);
}

// The buffer's size: the span of the outputs, or the logical size at the
// scale. What the window procedure is told and the EGL window is made.
void ClientSizeOf(const NativeSurface& surface, int* width, int* height) {
  *width = surface.spans ? surface.spanWidth : BufferSize(surface.logicalWidth, surface.scale120);
  *height = surface.spans ? surface.spanHeight : BufferSize(surface.logicalHeight, surface.scale120);
}

void ApplySize(WindowRecord& record, bool report) {
  NativeSurface& surface = SurfaceOf(record);
  int width = 0;
  int height = 0;
  ClientSizeOf(surface, &width, &height);
  if (surface.eglWindow) wl_egl_window_resize(surface.eglWindow, width, height, 0, 0);
  if (width == record.clientWidth && height == record.clientHeight) return;
  record.clientWidth = width;
  record.clientHeight = height;
  if (report && record.shown && !record.minimised) subset::QueueSize(record);
}

void SetScale(WindowRecord& record, int scale120) {
  NativeSurface& surface = SurfaceOf(record);
  if (scale120 <= 0 || scale120 == surface.scale120) return;
  surface.scale120 = scale120;
  surface.scaleChanged = true;
  ApplySize(record, true);
}

// ---- The surface's outputs, for the integer scale.

void OnEnter(void* data, wl_surface*, wl_output* output) {
  NativeSurface& surface = *static_cast<NativeSurface*>(data);
  surface.entered.push_back(output);
  if (surface.fractional) return;
  if (WindowRecord* record = RecordOf(data)) SetScale(*record, OutputScale(surface) * 120);
}

void OnLeave(void* data, wl_surface*, wl_output* output) {
  NativeSurface& surface = *static_cast<NativeSurface*>(data);
  surface.entered.erase(std::remove(surface.entered.begin(), surface.entered.end(), output),
                        surface.entered.end());
  if (surface.fractional || surface.entered.empty()) return;
  if (WindowRecord* record = RecordOf(data)) SetScale(*record, OutputScale(surface) * 120);
}

const wl_surface_listener kSurfaceListener = {OnEnter, OnLeave};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  if (WindowRecord* record = RecordOf(data)) SetScale(*record, static_cast<int>(scale));
}

const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

// ---- Configure: size, states, close.

void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
  NativeSurface& surface = *static_cast<NativeSurface*>(data);
  surface.pendingWidth = width;
  surface.pendingHeight = height;
  surface.pendingActivated = false;
  surface.pendingMaximized = false;
  const uint32_t* state = static_cast<const uint32_t*>(states->data);
  for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
    surface.pendingActivated |= state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
    surface.pendingMaximized |= state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED;
  }
}

void OnToplevelClose(void* data, xdg_toplevel*) {
  if (WindowRecord* record = RecordOf(data)) subset::QueueInput(record->handle, WM_CLOSE, 0, 0);
}

// xdg_wm_base is bound at version 2: later events never come.
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};

void OnSurfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial) {
  NativeSurface& surface = *static_cast<NativeSurface*>(data);
  xdg_surface_ack_configure(xdgSurface, serial);
  surface.configured = true;
  WindowRecord* record = RecordOf(data);
  if (!record) return;
  // 0 × 0: the client chooses, and keeps the size it has.
  if (surface.pendingWidth > 0 && surface.pendingHeight > 0) {
    surface.logicalWidth = surface.pendingWidth;
    surface.logicalHeight = surface.pendingHeight;
    // The main output's part is shown at its logical size.
    surface.scaleChanged |= surface.spans;
  }
  const bool maximizedChanged = surface.pendingMaximized != record->maximized;
  record->maximized = surface.pendingMaximized;
  const int width = record->clientWidth;
  const int height = record->clientHeight;
  ApplySize(*record, true);
  const bool sizeReported = width != record->clientWidth || height != record->clientHeight;
  if (maximizedChanged && !sizeReported && record->shown && !record->minimised) subset::QueueSize(*record);
  if (surface.pendingActivated != surface.activated) {
    surface.activated = surface.pendingActivated;
    if (record->shown && !record->minimised) {
      subset::QueueInput(record->handle, WM_ACTIVATE, surface.activated ? WA_ACTIVE : WA_INACTIVE, 0);
    }
  }
}

const xdg_surface_listener kXdgSurfaceListener = {OnSurfaceConfigure};

// ---- Frame callbacks: the compositor asks for the next frame of a surface
// it shows.

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  NativeSurface& surface = *static_cast<NativeSurface*>(data);
  wl_callback_destroy(callback);
  surface.frame = nullptr;
  surface.swapsWithoutFrame = 0;
  if (WindowRecord* record = RecordOf(data)) record->obscured = false;
}

const wl_callback_listener kFrameListener = {OnFrameDone};

bool IsFullScreenRecord(const WindowRecord& record) {
  int width = 0;
  int height = 0;
  return subset::TheBackend().desktopSize(&width, &height) && subset::IsFullScreen(record, width, height);
}

// A full-screen record's buffer spans the outputs side by side when there
// are several: the main output's part at the top-left, the others each on a
// surface of their own.
void PlanSpan(NativeSurface& surface, const std::vector<PlacedOutput>& outputs) {
  surface.spans = true;
  for (const PlacedOutput& output : outputs) {
    surface.spanWidth = std::max(surface.spanWidth, static_cast<int>(output.rect.right));
    surface.spanHeight = std::max(surface.spanHeight, static_cast<int>(output.rect.bottom));
  }
  surface.mainWidth = static_cast<int>(outputs[0].rect.right);
  surface.mainHeight = static_cast<int>(outputs[0].rect.bottom);
  if (!surface.viewport)
    surface.viewport = wp_viewporter_get_viewport(TheGlobals()->viewporter, surface.surface);
}

void MakeEglWindow(WindowRecord& record) {
  NativeSurface& surface = SurfaceOf(record);
  const EGLConfig config = PixelFormatConfig(record.pixelFormat);
  if (!config || surface.eglWindow) return;
  surface.eglWindow = wl_egl_window_create(surface.surface, std::max(record.clientWidth, 1),
                                           std::max(record.clientHeight, 1));
  surface.eglSurface = eglCreateWindowSurface(
      TheGlobals()->egl, config, reinterpret_cast<EGLNativeWindowType>(surface.eglWindow), nullptr);
}

}  // namespace

xdg_toplevel* MakeToplevel(const WindowRecord& record, wl_surface* surface,
                           const ToplevelListeners& listeners, xdg_surface** xdgSurface) {
  *xdgSurface = xdg_wm_base_get_xdg_surface(TheGlobals()->wmBase, surface);
  xdg_surface_add_listener(*xdgSurface, listeners.surface, listeners.data);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(*xdgSurface);
  xdg_toplevel_add_listener(toplevel, listeners.toplevel, listeners.data);
  xdg_toplevel_set_title(toplevel, record.title.c_str());
  xdg_toplevel_set_app_id(toplevel, program_invocation_short_name);
  return toplevel;
}

bool CreateNativeSurface(WindowRecord& record) {
  Globals* globals = TheGlobals();
  if (!globals) return false;
  NativeSurface* surface = new NativeSurface{};
  record.wayland = surface;
  surface->handle = record.handle;
  surface->surface = wl_compositor_create_surface(globals->compositor);
  wl_surface_add_listener(surface->surface, &kSurfaceListener, surface);
  if (globals->fractionalScale && globals->viewporter) {
    surface->fractional =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals->fractionalScale, surface->surface);
    wp_fractional_scale_v1_add_listener(surface->fractional, &kFractionalListener, surface);
    surface->viewport = wp_viewporter_get_viewport(globals->viewporter, surface->surface);
  }
  surface->scale120 = OutputScale(*surface) * 120;
  surface->logicalWidth = LogicalSize(record.width, surface->scale120);
  surface->logicalHeight = LogicalSize(record.height, surface->scale120);
  surface->scaleChanged = true;
  record.clientWidth = record.width;
  record.clientHeight = record.height;

  surface->toplevel = MakeToplevel(record, surface->surface,
                                   {&kXdgSurfaceListener, &kToplevelListener, surface}, &surface->xdgSurface);
  const bool fullScreen = IsFullScreenRecord(record);
  const std::vector<PlacedOutput> outputs = fullScreen ? SpannedOutputs() : std::vector<PlacedOutput>();
  if (!outputs.empty()) {
    PlanSpan(*surface, outputs);
    xdg_toplevel_set_fullscreen(surface->toplevel, outputs[0].output);
  } else if (fullScreen) {
    xdg_toplevel_set_fullscreen(surface->toplevel, nullptr);
  } else if (globals->decorations) {
    surface->decoration =
        zxdg_decoration_manager_v1_get_toplevel_decoration(globals->decorations, surface->toplevel);
    zxdg_toplevel_decoration_v1_set_mode(surface->decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  // The first commit has no buffer; the compositor answers with the first
  // configure, which must be acknowledged before anything is drawn.
  wl_surface_commit(surface->surface);
  if (!WaitForFirstConfigure(surface->configured) ||
      (surface->spans && !CreateOutputSurfaces(record, outputs, &surface->others))) {
    DestroyNativeSurface(record);
    return false;
  }
  MakeEglWindow(record);
  return true;
}

void DestroyNativeSurface(WindowRecord& record) {
  NativeSurface* surface = record.wayland;
  if (!surface) return;
  Globals* globals = TheGlobals();
  DestroyOutputSurfaces(&surface->others);
  if (surface->eglSurface != EGL_NO_SURFACE && surface->eglSurface) {
    eglDestroySurface(globals->egl, surface->eglSurface);
  }
  if (surface->eglWindow) wl_egl_window_destroy(surface->eglWindow);
  if (surface->frame) wl_callback_destroy(surface->frame);
  if (surface->inhibitor) zwp_idle_inhibitor_v1_destroy(surface->inhibitor);
  if (surface->decoration) zxdg_toplevel_decoration_v1_destroy(surface->decoration);
  if (surface->viewport) wp_viewport_destroy(surface->viewport);
  if (surface->fractional) wp_fractional_scale_v1_destroy(surface->fractional);
  xdg_toplevel_destroy(surface->toplevel);
  xdg_surface_destroy(surface->xdgSurface);
  if (KeyboardFocusRecord() == &record) SetKeyboardFocus(nullptr);
  wl_surface_destroy(surface->surface);
  delete surface;
  record.wayland = nullptr;
  wl_display_flush(globals->display);
}

void ShowNativeSurface(WindowRecord& record) {
  // The surface appears with its first frame; nothing to map before.
  MakeEglWindow(record);
  wl_display_flush(TheGlobals()->display);
}

bool NativeSurfaceRect(const WindowRecord& record, RECT* rect) {
  // Wayland tells a client nothing of where its window is.
  *rect = {0, 0, record.clientWidth, record.clientHeight};
  return true;
}

bool HoldOffIdle(WindowRecord& record) {
  Globals* globals = TheGlobals();
  NativeSurface& surface = SurfaceOf(record);
  if (!globals->idleInhibitor || !IsFullScreenRecord(record)) return false;
  surface.inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(globals->idleInhibitor, surface.surface);
  wl_display_flush(globals->display);
  return true;
}

void ReleaseIdle(WindowRecord& record) {
  if (!record.wayland || !record.wayland->inhibitor) return;
  zwp_idle_inhibitor_v1_destroy(record.wayland->inhibitor);
  record.wayland->inhibitor = nullptr;
  wl_display_flush(TheGlobals()->display);
}

void ReadClientSize(WindowRecord& record) {
  ClientSizeOf(SurfaceOf(record), &record.clientWidth, &record.clientHeight);
}

EGLSurface DrawingSurface(const WindowRecord& record) {
  return record.wayland && record.wayland->eglSurface ? record.wayland->eglSurface : EGL_NO_SURFACE;
}

bool PrepareSwap(WindowRecord& record) {
  NativeSurface& surface = SurfaceOf(record);
  if (surface.frame) {
    if (++surface.swapsWithoutFrame >= kSwapsUntilUnseen) record.obscured = true;
    return false;
  }
  if (surface.scaleChanged) {
    surface.scaleChanged = false;
    if (surface.spans) {
      wl_surface_set_buffer_scale(surface.surface, 1);
      wp_viewport_set_source(surface.viewport, 0, 0, wl_fixed_from_int(surface.mainWidth),
                             wl_fixed_from_int(surface.mainHeight));
      wp_viewport_set_destination(surface.viewport, surface.logicalWidth, surface.logicalHeight);
    } else if (surface.viewport) {
      wl_surface_set_buffer_scale(surface.surface, 1);
      wp_viewport_set_destination(surface.viewport, surface.logicalWidth, surface.logicalHeight);
    } else {
      wl_surface_set_buffer_scale(surface.surface, surface.scale120 / 120);
    }
  }
  surface.frame = wl_surface_frame(surface.surface);
  wl_callback_add_listener(surface.frame, &kFrameListener, &surface);
  ShowOnOutputSurfaces(surface.others, surface.eglSurface, record.clientHeight);
  return true;
}

WindowRecord* FindWindowRecordBySurface(wl_surface* wlSurface) {
  if (!wlSurface) return nullptr;
  for (int i = 0; i < subset::WindowRecordCount(); ++i) {
    WindowRecord& record = subset::WindowRecordAt(i);
    if (!record.wayland) continue;
    if (record.wayland->surface == wlSurface || HasOutputSurface(record.wayland->others, wlSurface)) {
      return &record;
    }
  }
  return nullptr;
}

}  // namespace platform::wayland
