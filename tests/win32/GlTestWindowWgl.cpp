// GlTestWindow on Windows: a double-buffered WGL context (RGBA8, 16-bit
// depth) on a shown popup window at the screen origin, so the GL tests of the
// portable core run unchanged under Wine. The header's opaque fields hold the
// window, its device context and the rendering context.
#include <windows.h>

#include "tests/support/GlTestWindow.h"

namespace {

const char kClassName[] = "ZintaraGlTest";

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTestClass(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  if (GetClassInfoA(instance, kClassName, &windowClass)) return true;
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

}  // namespace

bool GlTestWindow::Open(int width, int height) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterTestClass(instance)) return false;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, kClassName, "GlTestWindow", WS_POPUP | WS_CLIPSIBLINGS, 0, 0,
                                width, height, nullptr, nullptr, instance, nullptr);
  if (!window) return false;
  display_ = window;
  HDC dc = GetDC(window);
  if (!dc) return false;
  window_ = reinterpret_cast<unsigned long>(dc);
  PIXELFORMATDESCRIPTOR format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cAlphaBits = 8;
  format.cDepthBits = 16;
  int number = ChoosePixelFormat(dc, &format);
  if (number == 0 || !SetPixelFormat(dc, number, &format)) return false;
  HGLRC context = wglCreateContext(dc);
  if (!context) return false;
  context_ = context;
  ShowWindow(window, SW_SHOWNORMAL);
  width_ = width;
  height_ = height;
  return wglMakeCurrent(dc, context) != FALSE;
}

void GlTestWindow::Close() {
  HWND window = static_cast<HWND>(display_);
  if (!window) return;
  HDC dc = reinterpret_cast<HDC>(window_);
  wglMakeCurrent(nullptr, nullptr);
  if (context_) wglDeleteContext(static_cast<HGLRC>(context_));
  if (dc) ReleaseDC(window, dc);
  DestroyWindow(window);
  display_ = nullptr;
  context_ = nullptr;
  window_ = 0;
}

void GlTestWindow::SwapBuffers() { ::SwapBuffers(reinterpret_cast<HDC>(window_)); }
