#pragma once
// The GL window: its record, made and destroyed in either mode.
#include "platform/Win32Api.h"

struct KaleidoscopeScene;

// The instance and name of the window class; the window is made with it.
struct WindowClassInfo {
  HINSTANCE hinstance;
  const char* className;
};

// The one window record of the run, reused by every pass: the window, its
// device and rendering contexts, and the scene drawn in it.
struct GLWindow {
  KaleidoscopeScene* scene;
  HWND hwnd;
  HDC hdc;
  HGLRC hglrc;
  WindowClassInfo* classInfo;
  const char* title;
  // Where the window goes and the size it is made from: the desktop's
  // (full screen) or the primary monitor's (windowed, whose client area is
  // derived from it).
  int x;
  int y;
  int width;
  int height;
  int bitsPerPixel;
  int fullscreen;
  // 1 while frames are rendered, 0 while the window is minimised.
  int active;
};

// Makes the window in the mode of `fullscreen`, with a current rendering
// context, and shows it. 1 on success; 0 with everything it made released.
int CreateGlWindow(GLWindow& window);

// Releases the rendering context, the device context and the window, and
// after a fullscreen pass gives the cursor back. Returns 1.
int DestroyGlWindow(GLWindow& window);
