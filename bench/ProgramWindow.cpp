#include "bench/ProgramWindow.h"

#include "app/Application.h"

bool ProgramWindow::Open(int width, int height) {
  static bool registered = false;
  classInfo = {GetModuleHandle(nullptr), "OpenGL"};
  if (!registered) {
    if (!RegisterWindowClass(classInfo)) return false;
    registered = true;
  }
  window = GLWindow{};
  window.classInfo = &classInfo;
  window.title = "Zintara";
  window.width = width;
  window.height = height;
  window.bitsPerPixel = 32;
  window.fullscreen = 1;
  return CreateGlWindow(window) == 1;
}

void ProgramWindow::SwapBuffers() { ::SwapBuffers(window.hdc); }

void ProgramWindow::Close() {
  if (window.hwnd) DestroyGlWindow(window);
}
