/*
 * Opens a GL window through the program's own start-up steps and takes it down again, its handles
 * kept in `application`.
 */
#include "bench/ProgramWindow.h"

#include "platform/select/Select.h"

bool ProgramWindow::Open(int width, int height, const char* backend) {
  if (!platform::selection::ChooseBackend(platform::selection::ForcedBackend(backend))) return false;
  if (!StartApplication(application, GetModuleHandle(nullptr))) return false;
  application.window.width = width;
  application.window.height = height;
  return CreateGlWindow(application.window) == 1;
}

void ProgramWindow::SwapBuffers() { ::SwapBuffers(application.window.hdc); }

void ProgramWindow::Close() {
  // The window goes first, since a class can't be unregistered while a window of it exists.
  if (application.window.hwnd) DestroyGlWindow(application.window);
  // The name is cleared below, so a repeated Close, such as the destructor's, ends here.
  if (!application.windowClass.className) return;
  UnregisterClass(application.windowClass.className, application.windowClass.hinstance);
  application.windowClass.className = nullptr;
  currentWindow = nullptr;
}
