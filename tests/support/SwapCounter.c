/* Preloaded into the program under test: counts the frames it shows. After
 * each glXSwapBuffers (X) or eglSwapBuffers (Wayland) it appends one byte to
 * the file named in ZINTARA_TEST_SWAP_LOG, so the file's length is the number
 * of swaps so far, read by the test at any moment without a partial count. A
 * frame drawn into a window nobody sees damages nothing on the screen, so only
 * the swaps show whether such a window is still drawn. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static int swapLog = -1;

static void CountSwap(void) {
  if (swapLog < 0) {
    const char* path = getenv("ZINTARA_TEST_SWAP_LOG");
    if (!path) return;
    swapLog = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (swapLog < 0) return;
  }
  /* A write that fails leaves the count short, which the test sees as frames
   * that did not come. */
  if (write(swapLog, "s", 1) != 1) return;
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static void (*real)(Display*, GLXDrawable) = NULL;
  if (!real) real = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
  real(display, drawable);
  CountSwap();
}

/* The Wayland backend's swap, EGL's; its handles are pointers and its
 * EGLBoolean an unsigned int, so no EGL header is needed. */
unsigned int eglSwapBuffers(void* display, void* surface) {
  static unsigned int (*real)(void*, void*) = NULL;
  if (!real) real = (unsigned int (*)(void*, void*))dlsym(RTLD_NEXT, "eglSwapBuffers");
  const unsigned int swapped = real(display, surface);
  CountSwap();
  return swapped;
}
