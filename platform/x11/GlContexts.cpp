#include "platform/x11/GlContexts.h"

#include <GL/glx.h>

#include <list>

#include "platform/x11/Connection.h"
#include "platform/x11/TestSeams.h"
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

struct ContextRecord {
  GLXContext context;
  GLXFBConfig pixelFormat;
};

std::list<ContextRecord> contexts;
const ContextRecord* current = nullptr;
Window currentDrawable = None;

ContextRecord* FindContext(HGLRC handle) {
  for (auto& record : contexts) {
    if (reinterpret_cast<HGLRC>(&record) == handle) return &record;
  }
  return nullptr;
}

void MakeNoneCurrent(Display* display) {
  glXMakeCurrent(display, None, nullptr);
  current = nullptr;
  currentDrawable = None;
}

// The window of a device context, when it can be drawn to.
WindowRecord* DrawableWindow(HDC dc) {
  WindowRecord* window = FindWindowRecordByDc(dc);
  if (!window || window->native == None || window->nativeGone) return nullptr;
  return window;
}

}  // namespace

void UnbindContextsDrawingTo(Window native) {
  if (current && currentDrawable == native) MakeNoneCurrent(Connection());
}

int LiveRenderingContexts() { return static_cast<int>(contexts.size()); }

}  // namespace platform::x11

namespace x11 = platform::x11;

using x11::SubsetCall;

HGLRC wglCreateContext(HDC dc) {
  if (x11::ShouldFailForTest(SubsetCall::kWglCreateContext)) return nullptr;
  x11::WindowRecord* window = x11::FindWindowRecordByDc(dc);
  // A context needs the window's pixel format.
  if (!window || !window->pixelFormat) return nullptr;
  Display* display = x11::Connection();
  GLXContext context = glXCreateNewContext(display, window->pixelFormat, GLX_RGBA_TYPE, nullptr, True);
  if (!context) return nullptr;
  x11::contexts.push_back({context, window->pixelFormat});
  return reinterpret_cast<HGLRC>(&x11::contexts.back());
}

BOOL wglMakeCurrent(HDC dc, HGLRC handle) {
  if (x11::ShouldFailForTest(SubsetCall::kWglMakeCurrent)) return FALSE;
  Display* display = x11::Connection();
  if (!display) return FALSE;
  if (!handle) {
    x11::MakeNoneCurrent(display);
    return TRUE;
  }
  x11::ContextRecord* context = x11::FindContext(handle);
  x11::WindowRecord* window = x11::DrawableWindow(dc);
  if (!context || !window || window->pixelFormat != context->pixelFormat) return FALSE;
  x11::ErrorTrap trap(display);
  if (!glXMakeCurrent(display, window->native, context->context) || trap.Failed()) return FALSE;
  x11::current = context;
  x11::currentDrawable = window->native;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC handle) {
  x11::ContextRecord* context = x11::FindContext(handle);
  if (!context) return FALSE;
  Display* display = x11::Connection();
  // Deleting the current context leaves none current, as on Windows.
  if (x11::current == context) x11::MakeNoneCurrent(display);
  glXDestroyContext(display, context->context);
  x11::contexts.remove_if([&](const x11::ContextRecord& r) { return &r == context; });
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  x11::WindowRecord* window = x11::DrawableWindow(dc);
  if (!window) return FALSE;
  glXSwapBuffers(x11::Connection(), window->native);
  return TRUE;
}
