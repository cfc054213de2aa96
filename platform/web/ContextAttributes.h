#pragma once
// The WebGL context the program draws with, and the GL tests with it: no
// alpha in the page's picture and no multisampling, as the desktop's
// windows have none, and a depth buffer. The drawing buffer keeps the last
// frame after the browser has shown it, as a desktop's back buffer does:
// a snapshot reads it back between frames.
#include <emscripten/html5.h>

namespace platform::web {

inline EmscriptenWebGLContextAttributes ProgramContextAttributes() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_TRUE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  return attributes;
}

}  // namespace platform::web
