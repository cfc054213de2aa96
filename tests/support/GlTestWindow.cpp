/*
 * Opens an X window with an OpenGL context for tests to draw in, and tears both down again. Open
 * stores each handle as soon as it exists, so when a later step fails, Close, which the destructor
 * also calls, can release what was made.
 */
#include "tests/support/GlTestWindow.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/GlDriverPin.h"

bool GlTestWindow::Open(int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  display_ = display;
  static const int attributes[] = {GLX_X_RENDERABLE,
                                   True,
                                   GLX_DRAWABLE_TYPE,
                                   GLX_WINDOW_BIT,
                                   GLX_RENDER_TYPE,
                                   GLX_RGBA_BIT,
                                   GLX_DOUBLEBUFFER,
                                   True,
                                   GLX_RED_SIZE,
                                   8,
                                   GLX_GREEN_SIZE,
                                   8,
                                   GLX_BLUE_SIZE,
                                   8,
                                   GLX_ALPHA_SIZE,
                                   8,
                                   GLX_DEPTH_SIZE,
                                   16,
                                   None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (!configs || count == 0) return false;
  // The array is freed next, so the handle is copied out first; the configurations come best match
  // first.
  GLXFBConfig config = configs[0];
  XFree(configs);
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
  if (!visual) return false;
  Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes swa = {};
  // A window whose visual differs from its parent's needs a colormap made for that visual, or the
  // server rejects it.
  swa.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  // Keeps a window manager from moving or decorating the window, so it stays at the origin with
  // the requested size.
  swa.override_redirect = True;
  swa.event_mask = StructureNotifyMask;
  window_ = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                          visual->depth, InputOutput, visual->visual,
                          CWColormap | CWOverrideRedirect | CWEventMask, &swa);
  XFree(visual);
  XMapWindow(display, window_);
  XEvent event;
  // Blocks until the window is mapped, passing over other structure events; pixels of an unmapped
  // window are undefined. It relies on StructureNotifyMask having been selected at creation.
  do {
    XWindowEvent(display, window_, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!context) return false;
  context_ = context;
  width_ = width;
  height_ = height;
  if (glXMakeCurrent(display, window_, context) != True) return false;
  // Called once the context is current, because the driver must already be loaded for the pin to
  // find it.
  KeepGlDriverLoaded();
  return true;
}

// Releases in reverse order: the context is detached before it is destroyed, and the display
// closes last because the other calls need it. The cleared handles make a second call do nothing.
void GlTestWindow::Close() {
  Display* display = static_cast<Display*>(display_);
  if (!display) return;
  glXMakeCurrent(display, None, nullptr);
  if (context_) glXDestroyContext(display, static_cast<GLXContext>(context_));
  if (window_) XDestroyWindow(display, window_);
  XCloseDisplay(display);
  display_ = nullptr;
  context_ = nullptr;
  window_ = 0;
}

// The back buffer's contents are undefined after a swap, so read them back before calling this.
void GlTestWindow::SwapBuffers() { glXSwapBuffers(static_cast<Display*>(display_), window_); }
