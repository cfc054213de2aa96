// The start-up baseline for bench/StartupFigures: the least a program does
// to show one OpenGL frame on a desktop-sized window. It opens the display,
// picks a double-buffered RGBA configuration with a 16-bit depth buffer,
// makes the window and a context current for it, maps the window, clears and
// swaps, in the order of the program. With the argument "quad" it also
// uploads a 1024x1024 RGBA texture and draws one blended, textured quad
// across the window before the swap: what any first textured frame costs.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const bool quad = argc > 1 && std::strcmp(argv[1], "quad") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  static const int attributes[] = {GLX_DRAWABLE_TYPE,
                                   GLX_WINDOW_BIT,
                                   GLX_RENDER_TYPE,
                                   GLX_RGBA_BIT,
                                   GLX_DOUBLEBUFFER,
                                   True,
                                   GLX_DEPTH_SIZE,
                                   16,
                                   None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
  if (!configs || count == 0) {
    std::fprintf(stderr, "no GLX configuration\n");
    return 1;
  }
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
  const Window root = RootWindow(display, screen);
  XSetWindowAttributes window = {};
  window.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  window.background_pixmap = None;
  window.override_redirect = True;
  const Window native =
      XCreateWindow(display, root, 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                    static_cast<unsigned>(DisplayHeight(display, screen)), 0, visual->depth, InputOutput,
                    visual->visual, CWColormap | CWBackPixmap | CWOverrideRedirect, &window);
  GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
  glXMakeCurrent(display, native, context);
  XMapRaised(display, native);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (quad) {
    std::vector<unsigned char> texels(1024 * 1024 * 4, 128);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.5f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
  }
  glXSwapBuffers(display, native);
  XSync(display, False);
  XFree(visual);
  XFree(configs);
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XCloseDisplay(display);
  return 0;
}
