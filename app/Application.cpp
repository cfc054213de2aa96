// The process entry and its passes: the start, one pass per window until
// the run ends, the window class and the error box.
#include "app/Application.h"

#include "app/MessagePump.h"
#include "app/MonitorPictures.h"
#include "app/WindowProc.h"
#include "platform/ExitStatus.h"
#include "platform/Resources.h"
#include "scene/KaleidoscopeScene.h"

int keepRunning = 0;
int fullscreenRequested = 1;
GLWindow* currentWindow = nullptr;

namespace {

// A pass could not make its window or scene: the run ends as a failure.
bool runFailed = false;

void EndRun(const char* text) {
  ShowErrorBox(text);
  keepRunning = 0;
  runFailed = true;
}

}  // namespace

void ShowErrorBox(const char* text) { MessageBox(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION); }

int RegisterWindowClass(const WindowClassInfo& classInfo) {
  WNDCLASSEX windowClass = {};
  windowClass.cbSize = sizeof(WNDCLASSEX);
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = classInfo.hinstance;
  windowClass.hIcon = nullptr;
  windowClass.hIconSm = nullptr;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Colour index 11 plus one, the way Windows takes a system colour as a brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t{12});
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = classInfo.className;
  if (RegisterClassEx(&windowClass) == 0) {
    ShowErrorBox("RegisterClassEx Failed!");
    return 0;
  }
  return 1;
}

// A full-screen pass covers the desktop as it is now; a windowed one is
// made from the primary monitor and goes on it.
void PlaceWindowForPass(Application& application) {
  GLWindow& window = application.window;
  GetWindowRect(GetDesktopWindow(), &application.desktopRect);
  RECT area = application.desktopRect;
  if (window.fullscreen != 1) ReadPrimaryMonitor(&area);
  window.x = area.left;
  window.y = area.top;
  window.width = area.right - area.left;
  window.height = area.bottom - area.top;
}

void RunPass(Application& application) {
  GLWindow& window = application.window;
  window.fullscreen = fullscreenRequested;
  PlaceWindowForPass(application);
  if (CreateGlWindow(window) != 1) {
    // A host that took its window back during the start has ended the run.
    if (HostWindowTakenBack()) {
      keepRunning = 0;
      return;
    }
    EndRun("Error Creating OpenGL Window");
    return;
  }
  // The size the window was made from in both modes; a windowed pass keeps
  // it until the window is next resized.
  window.scene = KaleidoscopeScene::Create(window.width, window.height);
  if (!window.scene) {
    // Destroyed first, so that the box has its cursor back.
    DestroyGlWindow(window);
    EndRun("Error Creating OpenGL Window");
    return;
  }
  PlacePictures(window);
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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Application application = {};
  runFailed = false;
  if (!StartApplication(application, instance)) return -1;
  while (keepRunning) RunPass(application);

  UnregisterClass(application.windowClass.className, instance);
  // The record ends with this frame.
  currentWindow = nullptr;
  return runFailed ? platform::kFailedRunStatus : 0;
}
