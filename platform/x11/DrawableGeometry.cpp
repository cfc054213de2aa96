// Xlib's XGetGeometry, with zero answers when it fails. Mesa's software
// rasteriser asks the size of the window it draws to with it at the first
// drawing after each swap, and uses the answers without looking at the
// status. When a host has destroyed its window, and ours inside it, before
// the news has reached us, the answers were whatever lay on the stack, and
// the rasteriser's threads drew into a frame buffer of that size until
// they wrote outside it. With zero sizes such a frame draws nothing. Being
// the program's own, this definition is the one every library finds; the
// answers of a call that succeeds are Xlib's.
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using GeometryCall = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                unsigned*);

GeometryCall XlibGeometry() {
  static const GeometryCall xlib = reinterpret_cast<GeometryCall>(dlsym(RTLD_NEXT, "XGetGeometry"));
  return xlib;
}

}  // namespace

extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned* width, unsigned* height, unsigned* border, unsigned* depth) {
  *root = None;
  *x = 0;
  *y = 0;
  *width = 0;
  *height = 0;
  *border = 0;
  *depth = 0;
  const GeometryCall xlib = XlibGeometry();
  return xlib ? xlib(display, drawable, root, x, y, width, height, border, depth) : 0;
}
