#pragma once
// What a test sees of the picture in a window: a grab of its pixels and the
// checks that tell a kaleidoscope that fills the window from anything else.
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

struct HostPicture {
  int width = 0;
  int height = 0;
  // 0xRRGGBB, row after row from the top.
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window's pixels as the server shows them; empty when it is gone.
HostPicture GrabPicture(Display* display, Window window);

int DistinctColours(const HostPicture& picture);

// The box round the bright pixels: the kaleidoscope's disc, without the
// faint logo strip. Empty (right < left) on a dark picture.
struct LitBox {
  int left;
  int top;
  int right;
  int bottom;
};
LitBox FindLitBox(const HostPicture& picture);

// True when the disc is centred in the picture, and round unless the
// picture's edges cut it: the viewport and the projection follow the
// window's size.
bool DiscFillsPicture(const HostPicture& picture);

// The share of sample points inside the disc that change when the picture
// is turned round its centre, for the turn between 30 and 72 degrees
// (two wedges, 24 to 10 wedges a circle) that fits best. A kaleidoscope
// stays near 0; a picture without the symmetry does not.
double BestWedgeTurnMismatch(const HostPicture& picture);
