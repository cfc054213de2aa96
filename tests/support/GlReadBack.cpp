// The back buffer read-back, shared by the GLX and the WGL test windows.
#include <cstddef>

#include "tests/support/GlTestWindow.h"

std::vector<uint8_t> GlTestWindow::ReadBackBuffer() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}
