#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <vector>

// A double-buffered GLX context (RGBA8, 16-bit depth) on a mapped,
// undecorated window at the screen origin, for tests that render and read
// back real pixels.
class GlTestWindow {
 public:
  GlTestWindow() = default;
  ~GlTestWindow() { Close(); }
  GlTestWindow(const GlTestWindow&) = delete;
  GlTestWindow& operator=(const GlTestWindow&) = delete;

  // Opens the window on $DISPLAY and makes its context current.
  bool Open(int width, int height);
  void Close();
  void SwapBuffers();

  int width() const { return width_; }
  int height() const { return height_; }

  // The back buffer as RGBA rows, bottom row first as OpenGL reads them.
  std::vector<uint8_t> ReadBackBuffer() const;

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
