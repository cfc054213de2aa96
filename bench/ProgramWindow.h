#pragma once
// A window made by the program's own code: the program's start (the class
// "OpenGL" with its window procedure, the record as the program fills it),
// then CreateGlWindow in fullscreen mode, so that the window has the pixel
// format the program asks for and gets. Its size is given instead of the
// desktop's.
#include "app/Application.h"

struct ProgramWindow {
  Application application = {};

  // The window at the screen's origin with its rendering context current,
  // on the window system `backend` names ("x11", "wayland").
  bool Open(int width, int height, const char* backend = "x11");
  void SwapBuffers();
  void Close();
  ~ProgramWindow() { Close(); }
};
