// Pixel formats and rendering contexts over EGL with desktop OpenGL. The
// formats are the display's window configurations for OpenGL whose red,
// green and blue have exactly 8 bits (a 10-bit one shows black on some
// compositors), numbered from 1 in EGL's order. Swaps never wait: frame
// callbacks pace them (Surfaces.cpp), so a hidden window stops drawing and
// the message pump never stops with it.
#include <climits>

#include "platform/wayland/Layer.h"

namespace platform::wayland {
namespace {

EGLint Attribute(EGLConfig config, EGLint attribute) {
  EGLint value = 0;
  eglGetConfigAttrib(EglDisplay(), config, attribute, &value);
  return value;
}

std::vector<EGLConfig> ReadFormats() {
  const EGLDisplay display = EglDisplay();
  std::vector<EGLConfig> usable;
  EGLint count = 0;
  if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0) return usable;
  std::vector<EGLConfig> all(static_cast<size_t>(count));
  eglGetConfigs(display, all.data(), count, &count);
  all.resize(static_cast<size_t>(count));
  for (EGLConfig config : all) {
    if ((Attribute(config, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) &&
        (Attribute(config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) &&
        Attribute(config, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER && Attribute(config, EGL_RED_SIZE) == 8 &&
        Attribute(config, EGL_GREEN_SIZE) == 8 && Attribute(config, EGL_BLUE_SIZE) == 8) {
      usable.push_back(config);
    }
  }
  return usable;
}

// Too little of a size costs `shortWeight` per bit, more than asked
// `longWeight` per bit.
long SizeCost(EGLint have, int want, long shortWeight, long longWeight) {
  return have < want ? (want - have) * shortWeight : (have - want) * longWeight;
}

// As the X backend weighs GLX's configurations: depth most, then alpha and
// stencil, then what was never asked for. Every EGL window is double
// buffered and none is stereo, which Windows would not refuse either.
long Cost(EGLConfig config, const PIXELFORMATDESCRIPTOR& wanted) {
  const EGLint caveat = Attribute(config, EGL_CONFIG_CAVEAT);
  return SizeCost(Attribute(config, EGL_DEPTH_SIZE), wanted.cDepthBits, 100000, 10) +
         SizeCost(Attribute(config, EGL_ALPHA_SIZE), wanted.cAlphaBits, 10000, 0) +
         SizeCost(Attribute(config, EGL_STENCIL_SIZE), wanted.cStencilBits, 10000, 10) +
         (caveat == EGL_SLOW_CONFIG             ? 50000
          : caveat == EGL_NON_CONFORMANT_CONFIG ? 100
                                                : 0) +
         (Attribute(config, EGL_SAMPLES) > 0 ? 500 : 0);
}

}  // namespace

const std::vector<EGLConfig>& PixelFormats() {
  // Read once EGL is up, at the connection.
  static std::vector<EGLConfig> formats;
  static bool read = false;
  if (!read && EglDisplay() != EGL_NO_DISPLAY) {
    formats = ReadFormats();
    read = true;
  }
  return formats;
}

EGLConfig PixelFormatConfig(int format) {
  const std::vector<EGLConfig>& formats = PixelFormats();
  if (format < 1 || format > static_cast<int>(formats.size())) return nullptr;
  return formats[static_cast<size_t>(format - 1)];
}

int ChoosePixelFormat(const PIXELFORMATDESCRIPTOR& wanted) {
  const std::vector<EGLConfig>& formats = PixelFormats();
  int best = 0;
  long bestCost = LONG_MAX;
  for (size_t i = 0; i < formats.size(); ++i) {
    const long cost = Cost(formats[i], wanted);
    if (cost < bestCost) {
      bestCost = cost;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

bool PixelFormatUsable(int format) { return PixelFormatConfig(format) != nullptr; }

void* CreateContext(WindowRecord& record) {
  const EGLConfig config = PixelFormatConfig(record.pixelFormat);
  if (!config) return nullptr;
  const EGLContext context = eglCreateContext(TheGlobals()->egl, config, EGL_NO_CONTEXT, nullptr);
  return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool MakeCurrent(WindowRecord* record, void* context) {
  const EGLDisplay display = TheGlobals()->egl;
  if (!record) return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
  const EGLSurface surface = DrawingSurface(*record);
  if (surface == EGL_NO_SURFACE) return false;
  if (!eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(context))) {
    CheckConnection();
    return false;
  }
  // The swap never waits for the compositor.
  eglSwapInterval(display, 0);
  return true;
}

void DeleteContext(void* context) { eglDestroyContext(TheGlobals()->egl, static_cast<EGLContext>(context)); }

bool SwapBuffers(WindowRecord& record) {
  const EGLSurface surface = DrawingSurface(record);
  if (surface == EGL_NO_SURFACE) return false;
  // The last frame not yet shown: this one is passed over.
  if (!PrepareSwap(record)) return true;
  const bool swapped = eglSwapBuffers(TheGlobals()->egl, surface) == EGL_TRUE;
  CheckConnection();
  wl_display_flush(TheGlobals()->display);
  return swapped;
}

}  // namespace platform::wayland
