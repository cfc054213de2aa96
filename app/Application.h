#pragma once
#include "app/GLWindow.h"
#include "app/WindowClassInfo.h"
#include "platform/Win32Api.h"

// The entry point's own record, alive for the whole run.
struct Application {
  WindowClassInfo windowClass;
  RECT desktopRect;
  MSG message;
  GLWindow window;
};

// Registers the class "OpenGL" with WindowProc. 1 on success; 0 after the
// box "RegisterClassEx Failed!".
int RegisterWindowClass(const WindowClassInfo& classInfo);

// The process entry's start, before the first pass: sets currentWindow and
// instanceHandle, fills the record (the class "OpenGL" of `instance`, a
// fullscreen window of the desktop's size at 32 bits a pixel, titled
// "Zintara"), registers the class and sets keepRunning and
// fullscreenRequested for the first pass. 1 on success; 0, with
// currentWindow cleared, after the box "Error Registering Window Class!".
int StartApplication(Application& application, HINSTANCE instance);

// One pass: a window in the mode of fullscreenRequested, a scene for it,
// its messages until WM_QUIT, then the scene and the window released. A
// window or scene that cannot be made ends the run after an error box.
void RunPass(Application& application);

// Dispatches the window's messages until WM_QUIT; renders a frame whenever
// none is waiting and the window is active, and waits otherwise.
void RunMessagePump(GLWindow& window, MSG& message);

// Renders, shows and paces one frame.
void RunFrameStep(GLWindow& window);

// The error box: no owner, caption "Error", OK and the exclamation icon.
void ShowErrorBox(const char* text);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
