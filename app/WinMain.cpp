/*
 * Repeats passes over one record until keepRunning is cleared, then unregisters the class; a
 * failed start returns -1.
 */
#include "app/Application.h"
#include "app/ShellState.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Application application = {};
  if (!StartApplication(application, instance)) return -1;
  while (keepRunning) RunPass(application);

  UnregisterClass(application.windowClass.className, instance);
  // The record ends with this frame.
  currentWindow = nullptr;
  return 0;
}
