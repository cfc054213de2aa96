// Device contexts, pixel formats and WGL's rendering contexts as the shell
// sees them; the backend chooses formats and makes, binds and swaps its own
// contexts (GLX, EGL).
#include <list>

#include "platform/linux/Backend.h"
#include "platform/linux/TestSeams.h"

namespace platform::subset {
namespace {

struct ContextRecord {
  void* native;
  int pixelFormat;
};

std::list<ContextRecord> contexts;
const ContextRecord* current = nullptr;
// The window the current context draws to.
HWND currentWindow = nullptr;

ContextRecord* FindContext(HGLRC handle) {
  for (auto& record : contexts) {
    if (reinterpret_cast<HGLRC>(&record) == handle) return &record;
  }
  return nullptr;
}

void MakeNoneCurrent() {
  TheBackend().makeCurrent(nullptr, nullptr);
  current = nullptr;
  currentWindow = nullptr;
}

// The window of a device context, when it can be drawn to.
WindowRecord* DrawableWindow(HDC dc) {
  WindowRecord* window = FindWindowRecordByDc(dc);
  if (!window || !window->NativeLive()) return nullptr;
  return window;
}

}  // namespace

void UnbindContextsDrawingTo(const WindowRecord& record) {
  if (current && currentWindow == record.handle) MakeNoneCurrent();
}

int LiveRenderingContexts() { return static_cast<int>(contexts.size()); }

}  // namespace platform::subset

namespace subset = platform::subset;

using subset::SubsetCall;
using subset::TheBackend;

HDC GetDC(HWND window) {
  if (subset::ShouldFailForTest(SubsetCall::kGetDC)) return nullptr;
  subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record) return nullptr;
  // CS_OWNDC: a window has one device context, the same on every call.
  ++record->dcUses;
  return record->dc;
}

int ReleaseDC(HWND window, HDC dc) {
  subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record || record->dc != dc || record->dcUses == 0) return 0;
  --record->dcUses;
  return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (subset::ShouldFailForTest(SubsetCall::kChoosePixelFormat)) return 0;
  if (!TheBackend().connected() || !descriptor || !subset::FindWindowRecordByDc(dc)) return 0;
  return TheBackend().choosePixelFormat(*descriptor);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (subset::ShouldFailForTest(SubsetCall::kSetPixelFormat)) return FALSE;
  subset::WindowRecord* record = subset::FindWindowRecordByDc(dc);
  if (!TheBackend().connected() || !record) return FALSE;
  if (!TheBackend().pixelFormatUsable(format)) return FALSE;
  // A window's format is set once, as on Windows; its native window is
  // made with the format (an X visual), so that must not exist yet.
  if (record->pixelFormat) return record->pixelFormat == format;
  if (record->HasNative()) return FALSE;
  record->pixelFormat = format;
  if (subset::MakeNativeWindow(*record)) return TRUE;
  record->pixelFormat = 0;
  return FALSE;
}

HGLRC wglCreateContext(HDC dc) {
  if (subset::ShouldFailForTest(SubsetCall::kWglCreateContext)) return nullptr;
  subset::WindowRecord* window = subset::FindWindowRecordByDc(dc);
  // A context needs the window's pixel format.
  if (!window || !window->pixelFormat) return nullptr;
  void* context = TheBackend().createContext(*window);
  if (!context) return nullptr;
  subset::contexts.push_back({context, window->pixelFormat});
  return reinterpret_cast<HGLRC>(&subset::contexts.back());
}

BOOL wglMakeCurrent(HDC dc, HGLRC handle) {
  if (subset::ShouldFailForTest(SubsetCall::kWglMakeCurrent)) return FALSE;
  if (!TheBackend().connected()) return FALSE;
  if (!handle) {
    subset::MakeNoneCurrent();
    return TRUE;
  }
  subset::ContextRecord* context = subset::FindContext(handle);
  subset::WindowRecord* window = subset::DrawableWindow(dc);
  if (!context || !window || window->pixelFormat != context->pixelFormat) return FALSE;
  if (!TheBackend().makeCurrent(window, context->native)) return FALSE;
  subset::current = context;
  subset::currentWindow = window->handle;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC handle) {
  subset::ContextRecord* context = subset::FindContext(handle);
  if (!context) return FALSE;
  // Deleting the current context leaves none current, as on Windows.
  if (subset::current == context) subset::MakeNoneCurrent();
  TheBackend().deleteContext(context->native);
  subset::contexts.remove_if([&](const subset::ContextRecord& r) { return &r == context; });
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  subset::WindowRecord* window = subset::DrawableWindow(dc);
  if (!window) return FALSE;
  return TheBackend().swapBuffers(*window) ? TRUE : FALSE;
}
