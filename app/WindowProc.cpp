// The window procedure of the class "OpenGL", and the requests it makes of
// the pass.
#include "app/WindowProc.h"

#include "app/Application.h"
#include "app/MonitorPictures.h"
#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"

namespace {

constexpr WPARAM kKeyP = 0x50;

LRESULT OnKeyDown(GLWindow& window, HWND hwnd, WPARAM key, LPARAM lParam) {
  if (key >= 256) return DefWindowProc(hwnd, WM_KEYDOWN, key, lParam);
  if (key == VK_ESCAPE) {
    RequestQuit(window);
    return 0;
  }
  if (key == VK_F1) {
    // Inside a host the window mode is the host's: F1 would take the
    // picture out of it.
    if (!IsWindowInHost(hwnd)) RequestModeToggle(window);
    return 0;
  }
  // Outside a pass there is no scene to give the key to.
  if (!window.scene) return 0;
  if (key == kKeyP) {
    SaveSnapshot(window.scene);
  } else {
    window.scene->HandleKey(static_cast<uint32_t>(key));
  }
  return 0;
}

LRESULT OnSize(GLWindow& window, HWND hwnd, WPARAM kind, LPARAM lParam) {
  if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED) {
    window.active = 1;
    NotifyResize(LOWORD(lParam), HIWORD(lParam));
    PlacePictures(window);
    return 0;
  }
  if (kind == SIZE_MINIMIZED) {
    window.active = 0;
    return 0;
  }
  return DefWindowProc(hwnd, WM_SIZE, kind, lParam);
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  GLWindow* window = reinterpret_cast<GLWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_CREATE) {
    const CREATESTRUCT* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  // Before WM_CREATE there is no record to act on.
  if (!window) return DefWindowProc(hwnd, message, wParam, lParam);

  switch (message) {
    case WM_SIZE:
      return OnSize(*window, hwnd, wParam, lParam);
    case WM_CLOSE:
      RequestQuit(*window);
      return 0;
    case WM_DISPLAYCHANGE:
      // Monitors came, went or moved, or the desktop changed its size.
      PlacePictures(*window);
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(*window, hwnd, wParam, lParam);
    case WM_KEYUP:
      return wParam < 256 ? 0 : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // The whole parameter, unmasked: only these two exact commands.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MODE_TOGGLE:
      fullscreenRequested = fullscreenRequested == 1 ? 0 : 1;
      PostMessage(hwnd, WM_QUIT, 0, 0);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RequestQuit(GLWindow& window) {
  PostMessage(window.hwnd, WM_QUIT, 0, 0);
  keepRunning = 0;
}

void RequestModeToggle(GLWindow& window) { PostMessage(window.hwnd, WM_MODE_TOGGLE, 0, 0); }

void NotifyResize(int width, int height) {
  // The size sent while a window is being shown comes before its scene.
  if (!currentWindow || !currentWindow->scene) return;
  currentWindow->scene->Resize(width, height);
}
