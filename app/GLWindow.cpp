/*
 * Makes and releases a pass's window with its device context and OpenGL rendering context, keeping
 * the handles in the caller's GLWindow record. Creation runs window, device context, pixel format,
 * rendering context, since each step needs the one before; when one fails, AbandonCreation undoes
 * those already made. DestroyGlWindow takes down a finished window in reverse order, and both null
 * the handles they release so that the record can serve again.
 */
#include "app/GLWindow.h"

#include "app/WindowProc.h"

namespace {

// How far CreateGlWindow got; a failure releases the steps made, newest
// first.
enum class Made { kNothing, kWindow, kDeviceContext, kRenderingContext };

// Each >= test also holds for the later stages, so kDeviceContext releases the device context and
// then the window but leaves hglrc alone. The 0 is CreateGlWindow's own failure result.
int AbandonCreation(GLWindow& window, Made made) {
  if (made >= Made::kRenderingContext) {
    wglDeleteContext(window.hglrc);
    window.hglrc = nullptr;
  }
  if (made >= Made::kDeviceContext) {
    ReleaseDC(window.hwnd, window.hdc);
    window.hdc = nullptr;
  }
  if (made >= Made::kWindow) {
    DestroyWindow(window.hwnd);
    window.hwnd = nullptr;
  }
  // The error box that follows needs the cursor.
  if (window.fullscreen == 1) ShowCursor(TRUE);
  return 0;
}

PIXELFORMATDESCRIPTOR DescribePixelFormat(const GLWindow& window) {
  PIXELFORMATDESCRIPTOR descriptor = {};
  descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  descriptor.nVersion = 1;
  // Stereo is asked for too; the closest format is taken where there is none.
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = static_cast<BYTE>(window.bitsPerPixel);
  descriptor.cDepthBits = 16;
  descriptor.iLayerType = PFD_MAIN_PLANE;
  return descriptor;
}

}  // namespace

int CreateGlWindow(GLWindow& window) {
  const PIXELFORMATDESCRIPTOR descriptor = DescribePixelFormat(window);
  RECT rect = {0, 0, window.width, window.height};
  DWORD style = 0;
  DWORD exStyle = 0;
  int clientWidth = window.width;
  int clientHeight = window.height;
  if (window.fullscreen == 1) {
    // ShowCursor counts rather than switches, so this hide needs exactly one show later, from
    // AbandonCreation or DestroyGlWindow.
    ShowCursor(FALSE);
    style = WS_POPUP;
    exStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;
  } else {
    // A 1920 by 1080 area gives a client area of 1912 by 1016. AdjustWindowRectEx then grows rect
    // outward around it, which makes left and top negative, so the outer size is taken from
    // differences.
    rect.right = clientWidth = window.width - 8;
    rect.bottom = clientHeight = window.height - 64;
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    style = WS_OVERLAPPEDWINDOW;
    exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  }
  style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  window.hwnd = CreateWindowEx(exStyle, window.classInfo->className, window.title, style, window.x, window.y,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               window.classInfo->hinstance, &window);
  if (!window.hwnd) return AbandonCreation(window, Made::kNothing);
  window.hdc = GetDC(window.hwnd);
  if (!window.hdc) return AbandonCreation(window, Made::kWindow);
  const int format = ChoosePixelFormat(window.hdc, &descriptor);
  if (format == 0 || !SetPixelFormat(window.hdc, format, &descriptor)) {
    return AbandonCreation(window, Made::kDeviceContext);
  }
  window.hglrc = wglCreateContext(window.hdc);
  if (!window.hglrc) return AbandonCreation(window, Made::kDeviceContext);
  if (!wglMakeCurrent(window.hdc, window.hglrc)) return AbandonCreation(window, Made::kRenderingContext);

  ShowWindow(window.hwnd, SW_SHOWNORMAL);
  window.active = 1;
  NotifyResize(clientWidth, clientHeight);
  return 1;
}

int DestroyGlWindow(GLWindow& window) {
  if (window.hwnd) {
    if (window.hdc) {
      // The context is made non-current before it is deleted, and the device context goes back
      // while its window still exists.
      wglMakeCurrent(window.hdc, nullptr);
      if (window.hglrc) {
        wglDeleteContext(window.hglrc);
        window.hglrc = nullptr;
      }
      ReleaseDC(window.hwnd, window.hdc);
      window.hdc = nullptr;
    }
    DestroyWindow(window.hwnd);
    window.hwnd = nullptr;
  }
  // The same test as at creation, so the cursor's hide and show pair up.
  if (window.fullscreen == 1) {
    ChangeDisplaySettings(nullptr, 0);
    ShowCursor(TRUE);
  }
  return 1;
}
