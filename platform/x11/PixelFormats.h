#pragma once
// Pixel formats are the screen's GLX frame-buffer configurations, numbered
// from 1 in the server's order.
#include <GL/glx.h>

#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

// The number of the closest configuration to `wanted`, 0 when none can draw
// to a window. Missing features cost more the more they matter: double
// buffering most, then depth, colour, stencil and the rest; stereo, which
// few servers have, costs little, so it never makes the choice fail.
int ClosestPixelFormat(Display* display, const PIXELFORMATDESCRIPTOR& wanted);

// The configuration of a format number; null when there is none.
GLXFBConfig PixelFormatConfig(Display* display, int format);

}  // namespace platform::x11
