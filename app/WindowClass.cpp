/*
 * Registers the window class that ties new windows to WindowProc.
 */
#include "app/Application.h"
#include "app/WindowProc.h"

int RegisterWindowClass(const WindowClassInfo& classInfo) {
  WNDCLASSEX windowClass = {};
  windowClass.cbSize = sizeof(WNDCLASSEX);
  // CS_OWNDC gives each window a private device context that keeps its settings; the other two
  // repaint the whole window when its width or height changes.
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = classInfo.hinstance;
  windowClass.hIcon = nullptr;
  windowClass.hIconSm = nullptr;
  // A null instance selects the system's predefined cursors.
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
