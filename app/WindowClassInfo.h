#pragma once
#include "platform/Win32Api.h"

// The instance and name of the window class; the window is made with it.
struct WindowClassInfo {
  HINSTANCE hinstance;
  const char* className;
};
