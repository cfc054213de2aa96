// The other outputs of a full-screen window: the window draws one frame
// over all outputs side by side, as an X window covers every monitor, and
// each output but the main one gets its part of that frame on a full-screen
// surface of its own, drawn with the same context and swapped with the
// main surface.
#include <GL/gl.h>

#include <algorithm>

#include "platform/wayland/Layer.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

// Copies parts of the main surface's back buffer onto the other outputs. CreateOutputSurfaces
// fills a list with an entry for each output after the first, and ShowOnOutputSurfaces then reads
// each entry's part from the main back buffer, draws it there and swaps. The compositor's events
// reach the listeners with the entry as their data, and leave flags that the next copy acts on: an
// unanswered frame callback holds an output back, a new size changes its viewport.
// DestroyOutputSurfaces ends the entries and empties the list.
struct OutputSurface {
  HWND handle;
  RECT rect;
  wl_surface* surface;
  xdg_surface* xdgSurface;
  xdg_toplevel* toplevel;
  wp_viewport* viewport;
  wl_egl_window* eglWindow;
  EGLSurface eglSurface;
  wl_callback* frame;
  bool configured;
  // The swap interval is set once the surface has been current.
  bool intervalSet;
  // The size in the compositor's logical units, from the last configure;
  // it changed since the last frame shown.
  int pendingWidth;
  int pendingHeight;
  bool destinationChanged;
};

namespace {

int Width(const RECT& rect) { return static_cast<int>(rect.right - rect.left); }
int Height(const RECT& rect) { return static_cast<int>(rect.bottom - rect.top); }

// Only notes the size; SwapOn applies it with the next buffer. The buffer keeps the output's pixel
// size and the viewport scales it: 2560 pixels configured as 1280 units are shown 1280 units wide.
// A zero size leaves the last one standing.
void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  OutputSurface& surface = *static_cast<OutputSurface*>(data);
  if (width <= 0 || height <= 0) return;
  surface.pendingWidth = width;
  surface.pendingHeight = height;
  surface.destinationChanged = true;
}

void OnToplevelClose(void* data, xdg_toplevel*) {
  // Closing any one output's surface closes the whole window, as the handle is the record's.
  subset::QueueInput(static_cast<OutputSurface*>(data)->handle, WM_CLOSE, 0, 0);
}

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose, nullptr, nullptr};

void OnSurfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface, serial);
  static_cast<OutputSurface*>(data)->configured = true;
}

const xdg_surface_listener kXdgSurfaceListener = {OnSurfaceConfigure};

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  wl_callback_destroy(callback);
  // ShowOnOutputSurfaces skips this output until the pointer is null again.
  static_cast<OutputSurface*>(data)->frame = nullptr;
}

const wl_callback_listener kFrameListener = {OnFrameDone};

// Also takes a half-built surface from Create, hence the tests; the three objects without one
// exist before Create can fail. The order matters: the EGL surface goes before its window, and the
// toplevel before the xdg_surface before the wl_surface, as xdg-shell demands.
void Destroy(OutputSurface* surface) {
  const EGLDisplay egl = EglDisplay();
  if (surface->eglSurface) eglDestroySurface(egl, surface->eglSurface);
  if (surface->eglWindow) wl_egl_window_destroy(surface->eglWindow);
  // A callback left alive would reach OnFrameDone with the deleted entry as its data.
  if (surface->frame) wl_callback_destroy(surface->frame);
  if (surface->viewport) wp_viewport_destroy(surface->viewport);
  xdg_toplevel_destroy(surface->toplevel);
  xdg_surface_destroy(surface->xdgSurface);
  wl_surface_destroy(surface->surface);
  delete surface;
}

OutputSurface* Create(WindowRecord& record, const PlacedOutput& output) {
  Globals* globals = TheGlobals();
  // The braces zero every field, which the tests in Destroy rely on.
  OutputSurface* surface = new OutputSurface{};
  surface->handle = record.handle;
  surface->rect = output.rect;
  surface->surface = wl_compositor_create_surface(globals->compositor);
  surface->viewport = wp_viewporter_get_viewport(globals->viewporter, surface->surface);
  surface->toplevel = MakeToplevel(record, surface->surface,
                                   {&kXdgSurfaceListener, &kToplevelListener, surface}, &surface->xdgSurface);
  xdg_toplevel_set_fullscreen(surface->toplevel, output.output);
  wl_surface_commit(surface->surface);
  const bool configured = WaitForFirstConfigure(surface->configured);
  // The window's own pixel format, because one context is made current on both surfaces and EGL
  // wants their configs compatible.
  const EGLConfig config = PixelFormatConfig(record.pixelFormat);
  if (!configured || !config) {
    Destroy(surface);
    return nullptr;
  }
  surface->eglWindow = wl_egl_window_create(surface->surface, Width(output.rect), Height(output.rect));
  surface->eglSurface = eglCreateWindowSurface(
      globals->egl, config, reinterpret_cast<EGLNativeWindowType>(surface->eglWindow), nullptr);
  if (surface->eglSurface == EGL_NO_SURFACE) {
    surface->eglSurface = nullptr;
    Destroy(surface);
    return nullptr;
  }
  return surface;
}

// Draws `pixels` over the whole of the current surface, `width` x `height`.
void DrawWhole(const std::vector<unsigned char>& pixels, int width, int height) {
  // With the identity matrices set by the caller, (-1, -1) is the bottom-left corner, where the
  // rows from glReadPixels also begin, so the picture is not flipped.
  glViewport(0, 0, width, height);
  glRasterPos2f(-1, -1);
  glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void SwapOn(OutputSurface& surface) {
  const EGLDisplay egl = EglDisplay();
  // eglSwapInterval acts on the current draw surface, so it waits until this one is current. At 0
  // the swap does not wait for this output; the frame callback paces it instead.
  if (!surface.intervalSet) {
    eglSwapInterval(egl, 0);
    surface.intervalSet = true;
  }
  if (surface.destinationChanged && surface.pendingWidth > 0) {
    wp_viewport_set_destination(surface.viewport, surface.pendingWidth, surface.pendingHeight);
    surface.destinationChanged = false;
  }
  // Must come before the swap, whose commit carries the request. Asked for afterwards it would
  // wait for another commit, and none would follow while the pointer is set.
  surface.frame = wl_surface_frame(surface.surface);
  wl_callback_add_listener(surface.frame, &kFrameListener, &surface);
  eglSwapBuffers(egl, surface.eglSurface);
}

}  // namespace

bool CreateOutputSurfaces(WindowRecord& record, const std::vector<PlacedOutput>& outputs,
                          std::vector<OutputSurface*>* made) {
  // The first output is shown by the window's own surface; with a single output nothing is made
  // and the call succeeds.
  for (size_t i = 1; i < outputs.size(); ++i) {
    OutputSurface* surface = Create(record, outputs[i]);
    if (!surface) {
      DestroyOutputSurfaces(made);
      return false;
    }
    made->push_back(surface);
  }
  return true;
}

void DestroyOutputSurfaces(std::vector<OutputSurface*>* surfaces) {
  for (OutputSurface* surface : *surfaces) Destroy(surface);
  // A failed creation leads here twice, once from CreateOutputSurfaces and once from
  // DestroyNativeSurface; the empty list makes the second call do nothing.
  surfaces->clear();
}

void ShowOnOutputSurfaces(const std::vector<OutputSurface*>& surfaces, EGLSurface main, int height) {
  const EGLDisplay egl = EglDisplay();
  const EGLContext context = eglGetCurrentContext();
  if (surfaces.empty() || context == EGL_NO_CONTEXT) return;
  // The window's state is left as it was: only copying pixels is enabled.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  // The attribute stack does not hold the matrices themselves, so both are pushed by hand.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  for (GLenum capability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_FOG,
                            GL_LIGHTING, GL_STENCIL_TEST, GL_DITHER}) {
    // Pixels from glDrawPixels pass through the same fragment stages as drawn shapes, and any of
    // these could change or drop them.
    glDisable(capability);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelZoom(1, 1);
  std::vector<unsigned char> pixels;
  for (OutputSurface* surface : surfaces) {
    // The last frame not yet shown there: this one is passed over.
    if (surface->frame) continue;
    const int width = Width(surface->rect);
    const int rows = Height(surface->rect);
    pixels.resize(static_cast<size_t>(width) * rows * 4);
    glReadBuffer(GL_BACK);
    // The rectangle counts from the top, OpenGL from the bottom. In a frame 1440 high, an output
    // 1080 high at top 0 is read from row 1440 - 0 - 1080 = 360.
    glReadPixels(surface->rect.left, height - surface->rect.top - rows, width, rows, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    if (!eglMakeCurrent(egl, surface->eglSurface, surface->eglSurface, context)) continue;
    glDrawBuffer(GL_BACK);
    DrawWhole(pixels, width, rows);
    SwapOn(*surface);
    // The next read, the state restored below and the caller all need the main surface current
    // again.
    eglMakeCurrent(egl, main, main, context);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
  CheckConnection();
}

bool HasOutputSurface(const std::vector<OutputSurface*>& surfaces, wl_surface* wlSurface) {
  return std::any_of(surfaces.begin(), surfaces.end(),
                     [&](const OutputSurface* surface) { return surface->surface == wlSurface; });
}

}  // namespace platform::wayland
