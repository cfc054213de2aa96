#pragma once
// The Wayland backend's own interface: what its files share behind the
// backend table (platform/linux/Backend.h). Each section names the file
// that carries it out. Only platform/wayland/ includes this.
#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <string>
#include <vector>

#include "platform/linux/Backend.h"

struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_surface_listener;
struct xdg_toplevel_listener;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;
struct zwp_idle_inhibit_manager_v1;
struct zwp_idle_inhibitor_v1;
struct wp_fractional_scale_manager_v1;
struct wp_fractional_scale_v1;
struct wp_viewporter;
struct wp_viewport;

namespace platform::wayland {

using subset::WindowRecord;

// ---- The connection (Connection.cpp) ---------------------------------------

struct Output {
  wl_output* output;
  uint32_t name;
  // The current mode, in pixels, and the integer scale.
  int width;
  int height;
  int scale;
};

// What the compositor offers, bound once at the connection.
struct Globals {
  wl_display* display;
  wl_registry* registry;
  wl_compositor* compositor;
  wl_shm* shm;
  wl_seat* seat;
  xdg_wm_base* wmBase;
  // Optional: server-side frames, idle inhibition, fractional scales.
  zxdg_decoration_manager_v1* decorations;
  zwp_idle_inhibit_manager_v1* idleInhibitor;
  wp_fractional_scale_manager_v1* fractionalScale;
  wp_viewporter* viewporter;
  std::vector<Output> outputs;
  EGLDisplay egl;
};

// Connects to the compositor of $WAYLAND_DISPLAY, binds what it offers and
// starts EGL on it with desktop OpenGL; false with `failure` naming what
// failed (no compositor, no xdg-shell, no EGL, no 8-bit configuration).
bool OpenConnection(std::string* failure);

// The globals; null until OpenConnection succeeds.
Globals* TheGlobals();

// Reads and dispatches what has arrived without waiting, then sends what is
// buffered. The compositor gone ends the run with one line and status 1.
void DispatchPending();

// Waits for the compositor's answers to everything sent so far.
void Roundtrip();

// Round trips until a new toplevel's first configure has set `configured`,
// a bounded number of them: a compositor that answers round trips but never
// configures gets no window. The flag as it is then.
bool WaitForFirstConfigure(const bool& configured);

// After a call that may have met a dead connection: ends the run, as the X
// server's death does, when it did.
void CheckConnection();

// The EGL display on the compositor, from the connection on; none before.
EGLDisplay EglDisplay();

// The output that full-screen windows fill: the first one announced.
const Output* MainOutput();

// An output's place on the desktop a full-screen window spans.
struct PlacedOutput {
  wl_output* output;
  RECT rect;
};

// With two outputs or more (and wp_viewporter, which crops the main
// output's part of the spanning buffer): the outputs with a mode, the main
// one first at the top-left, side by side in the order announced. Wayland
// tells a client nothing of where outputs are, and a picture on each needs
// only their sizes. Empty with one output: it is the whole desktop.
std::vector<PlacedOutput> SpannedOutputs();

// ---- Surfaces (Surfaces.cpp) -----------------------------------------------

// What the shared record points at on Wayland.
struct NativeSurface;

bool CreateNativeSurface(WindowRecord& record);

struct ToplevelListeners {
  const xdg_surface_listener* surface;
  const xdg_toplevel_listener* toplevel;
  void* data;
};
// A toplevel on `surface` with the record's title and the program's app id,
// its xdg_surface in `xdgSurface`, both heard by `listeners`.
xdg_toplevel* MakeToplevel(const WindowRecord& record, wl_surface* surface,
                           const ToplevelListeners& listeners, xdg_surface** xdgSurface);
void DestroyNativeSurface(WindowRecord& record);
void ShowNativeSurface(WindowRecord& record);
bool NativeSurfaceRect(const WindowRecord& record, RECT* rect);
bool HoldOffIdle(WindowRecord& record);
void ReleaseIdle(WindowRecord& record);
// The client size in buffer pixels, as the last configure made it.
void ReadClientSize(WindowRecord& record);
// The EGL surface to draw to; EGL_NO_SURFACE before it is made.
EGLSurface DrawingSurface(const WindowRecord& record);
// Before a swap: the buffer's scale and a frame callback asked for. False
// when the last frame is not yet shown (the compositor asked for none):
// the swap is passed over, and after a few such the window counts as
// unseen until the compositor asks again.
bool PrepareSwap(WindowRecord& record);
// The record of a surface of ours, a full-screen record's other outputs'
// surfaces included.
WindowRecord* FindWindowRecordBySurface(wl_surface* surface);
// The record whose surface has the keyboard's focus; null for none.
WindowRecord* KeyboardFocusRecord();
void SetKeyboardFocus(wl_surface* surface);

// ---- The other outputs of a full-screen window (OutputSurfaces.cpp) --------

// Each output but the main one of a spanning full-screen window: a
// full-screen toplevel on that output showing its part of the window.
struct OutputSurface;

// Makes a surface on each output but the first of `outputs`, full screen on
// it; false when one gets no configure.
bool CreateOutputSurfaces(WindowRecord& record, const std::vector<PlacedOutput>& outputs,
                          std::vector<OutputSurface*>* made);
void DestroyOutputSurfaces(std::vector<OutputSurface*>* surfaces);
// Before the main surface's swap: each other output's part of the frame,
// read from the back buffer of the current surface (`height` high), drawn
// on that output's surface and swapped there; the main surface current
// again after.
void ShowOnOutputSurfaces(const std::vector<OutputSurface*>& surfaces, EGLSurface main, int height);
bool HasOutputSurface(const std::vector<OutputSurface*>& surfaces, wl_surface* surface);

// ---- Seat: keyboard and pointer (Seat.cpp) ---------------------------------

// Follows the seat's keyboard and pointer as they come and go.
void WatchSeat(wl_seat* seat);
// Gives the pointer over our surface the cursor that the display count and
// the window's class call for.
void ApplyCursor(const WindowRecord& record);

// ---- Pixel formats and EGL contexts (GlContexts.cpp) -----------------------

// The usable configurations: window surfaces for desktop OpenGL with red,
// green and blue of exactly 8 bits, numbered from 1.
const std::vector<EGLConfig>& PixelFormats();
EGLConfig PixelFormatConfig(int format);
int ChoosePixelFormat(const PIXELFORMATDESCRIPTOR& wanted);
bool PixelFormatUsable(int format);
void* CreateContext(WindowRecord& record);
bool MakeCurrent(WindowRecord* record, void* context);
void DeleteContext(void* context);
bool SwapBuffers(WindowRecord& record);

}  // namespace platform::wayland
