#pragma once
// The window procedure of the class "OpenGL" and the requests it makes.
#include "app/GLWindow.h"
#include "platform/Win32Api.h"

// Ends the current pass so that the next one runs in the other mode.
constexpr UINT WM_MODE_TOGGLE = WM_USER + 1;

// The procedure of the class "OpenGL".
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Ends the pass and the run.
void RequestQuit(GLWindow& window);
// Ends the pass through WM_MODE_TOGGLE.
void RequestModeToggle(GLWindow& window);
// Resizes the scene of currentWindow, when there is one.
void NotifyResize(int width, int height);
