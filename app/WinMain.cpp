#include "app/Application.h"
#include "app/ShellState.h"
#include "platform/Resources.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Application application = {};
  currentWindow = &application.window;
  instanceHandle = instance;
  application.windowClass.hinstance = instance;
  application.window = GLWindow{};
  application.windowClass.className = "OpenGL";

  GetWindowRect(GetDesktopWindow(), &application.desktopRect);
  GLWindow& window = application.window;
  window.width = application.desktopRect.right - application.desktopRect.left;
  window.height = application.desktopRect.bottom - application.desktopRect.top;
  window.classInfo = &application.windowClass;
  window.title = "Zintara";
  window.fullscreen = 1;
  window.bitsPerPixel = 32;

  if (!RegisterWindowClass(application.windowClass)) {
    ShowErrorBox("Error Registering Window Class!");
    currentWindow = nullptr;
    return -1;
  }
  keepRunning = 1;
  fullscreenRequested = window.fullscreen;
  while (keepRunning) RunPass(application);

  UnregisterClass(application.windowClass.className, instance);
  // The record ends with this frame.
  currentWindow = nullptr;
  return 0;
}
