// GlTestWindow in the browser: a WebGL 1 context on the page's canvas, with
// the attributes of the program's own, so the GL tests of the portable core run
// unchanged over the OpenGL subset of platform/web/gl.
#include <emscripten/html5.h>

#include "platform/web/ContextAttributes.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/GlTestWindow.h"

namespace {

const char kCanvas[] = "#canvas";

}  // namespace

bool GlTestWindow::Open(int width, int height) {
  if (emscripten_set_canvas_element_size(kCanvas, width, height) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  // The program's, whose drawing buffer keeps a frame the browser has shown
  // for the tests to read back.
  const EmscriptenWebGLContextAttributes attributes = platform::web::ProgramContextAttributes();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) return false;
  context_ = reinterpret_cast<void*>(context);
  width_ = width;
  height_ = height;
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void GlTestWindow::Close() {
  if (!context_) return;
  const auto context = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_));
  emscripten_webgl_make_context_current(0);
  emscripten_webgl_destroy_context(context);
  context_ = nullptr;
}

// The page shows the canvas when the test hands control back to the browser.
void GlTestWindow::SwapBuffers() {}

// Nothing is unloaded in a page: nothing to pin.
void KeepGlDriverLoaded() {}
