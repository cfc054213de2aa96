#pragma once
// Where the shell's window shows its pictures: a full-screen window one on
// each monitor, a window or a host's window one over the whole of it.
#include "app/GLWindow.h"
#include "platform/Win32Api.h"

// The primary monitor's rectangle on the desktop; false, with `rect` left
// as it was, when no monitor is known.
bool ReadPrimaryMonitor(RECT* rect);

// Tells the window's scene where its pictures go: for a full-screen window
// outside a host, one on the part of each monitor it covers, the primary's
// first; for any other, one over the whole window. Nothing without a scene.
void PlacePictures(GLWindow& window);
