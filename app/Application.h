#pragma once
// The process entry and its passes (Application.cpp), and the shell's
// process-wide state, all on the one thread.
#include "app/GLWindow.h"
#include "platform/Win32Api.h"

// The entry point's own record, alive for the whole run.
struct Application {
  WindowClassInfo windowClass;
  RECT desktopRect;
  MSG message;
  GLWindow window;
};

// 1 while another pass is to follow.
extern int keepRunning;
// The window mode of the next pass: 1 fullscreen, 0 windowed.
extern int fullscreenRequested;
// The application's window record, for the whole run.
extern GLWindow* currentWindow;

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
// window or scene that cannot be made ends the run after an error box, and
// WinMain then returns platform::kFailedRunStatus.
void RunPass(Application& application);

// The error box: no owner, caption "Error", OK and the exclamation icon.
void ShowErrorBox(const char* text);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
