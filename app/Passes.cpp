#include "app/Application.h"
#include "app/ShellState.h"
#include "platform/Resources.h"
#include "scene/KaleidoscopeScene.h"

namespace {

void EndRun(const char* text) {
  ShowErrorBox(text);
  keepRunning = 0;
}

}  // namespace

void RunPass(Application& application) {
  GLWindow& window = application.window;
  window.fullscreen = fullscreenRequested;
  if (CreateGlWindow(window) != 1) {
    EndRun("Error Creating OpenGL Window");
    return;
  }
  // The desktop's size in both modes; a windowed pass keeps it until the
  // window is next resized.
  window.scene = KaleidoscopeScene::Create(window.width, window.height);
  if (!window.scene) {
    // Destroyed first, so that the box has its cursor back.
    DestroyGlWindow(window);
    EndRun("Error Creating OpenGL Window");
    return;
  }
  RunMessagePump(window, application.message);
  // Textures go with the context, so the scene goes while it is current.
  delete window.scene;
  window.scene = nullptr;
  DestroyGlWindow(window);
}

int StartApplication(Application& application, HINSTANCE instance) {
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
    return 0;
  }
  keepRunning = 1;
  fullscreenRequested = window.fullscreen;
  return 1;
}
