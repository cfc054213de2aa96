#include "app/Application.h"
#include "app/ShellState.h"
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
