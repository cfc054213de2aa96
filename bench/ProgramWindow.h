#pragma once
// A window made by the program's own code: the class "OpenGL" with the
// program's window procedure, and CreateGlWindow in fullscreen mode, so that
// the window has the pixel format the program asks for and gets. Its size
// is given instead of the desktop's.
#include "app/GLWindow.h"

struct ProgramWindow {
  WindowClassInfo classInfo = {};
  GLWindow window = {};

  // The window at the screen's origin with its rendering context current.
  bool Open(int width, int height);
  void SwapBuffers();
  void Close();
  ~ProgramWindow() { Close(); }
};
