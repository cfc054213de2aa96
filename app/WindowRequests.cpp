#include "app/ShellState.h"
#include "app/WindowProc.h"
#include "scene/KaleidoscopeScene.h"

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
