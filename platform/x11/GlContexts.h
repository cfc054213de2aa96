#pragma once
// WGL's rendering contexts as GLX contexts.
#include <X11/Xlib.h>

namespace platform::x11 {

// Makes no context current if the current one draws to `native`, which is
// going away.
void UnbindContextsDrawingTo(Window native);

int LiveRenderingContexts();

}  // namespace platform::x11
