/* Preloaded into the program under test: kills the X server, or destroys a
 * host's window, at a chosen moment of the start. A moment is the name of a
 * function: just before the program's first call of it (just after
 * XOpenDisplay returns, for "XOpenDisplay", and before it is called, for
 * "BeforeXOpenDisplay"; before the GL library's XCB query of the
 * shared-memory extension, for "MIT-SHM").
 *
 * At ZINTARA_TEST_KILL_SERVER_AT it kills the process ZINTARA_TEST_SERVER_PID
 * with SIGKILL and waits until it is dead, so that the call meets a server
 * that is gone every time; then it makes the call. With
 * ZINTARA_TEST_PLANT_FAULT set it plants a fault instead, once the server is
 * gone: "null-write" writes through a null pointer, "stack-overflow" recurses
 * until the stack runs out, as a fault of the program's own would.
 *
 * At ZINTARA_TEST_DESTROY_WINDOW_AT it destroys the window
 * ZINTARA_TEST_WINDOW on a connection of its own, as a host taking its
 * window back does, and waits until the server has done it; with
 * ZINTARA_TEST_THEN_SIGTERM set it then sends the process SIGTERM, as a host
 * that also ends its hack does. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static int killed = 0;
static int destroyed = 0;

/* Read through a volatile, so that the compiler sees neither the null
 * pointer nor the endless recursion. */
static int* volatile nowhere = NULL;
static volatile long deepest = -1;

static long Recurse(long depth) {
  volatile char frame[1024];
  frame[0] = (char)depth;
  if (depth == deepest) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

static void PlantFault(void) {
  const char* fault = getenv("ZINTARA_TEST_PLANT_FAULT");
  if (!fault) return;
  if (strcmp(fault, "null-write") == 0) *nowhere = 1;
  if (strcmp(fault, "stack-overflow") == 0) Recurse(0);
}

/* Dead, or a zombie its parent (the test) has not reaped yet. */
static int ServerGone(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  FILE* stat = fopen(path, "r");
  if (!stat) return 1;
  char state = 0;
  const int read = fscanf(stat, "%*d (%*[^)]) %c", &state);
  fclose(stat);
  return read == 1 && (state == 'Z' || state == 'X');
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void DestroyWindowAt(const char* moment) {
  const char* at = getenv("ZINTARA_TEST_DESTROY_WINDOW_AT");
  const char* idText = getenv("ZINTARA_TEST_WINDOW");
  if (destroyed || !at || !idText || strcmp(at, moment) != 0) return;
  destroyed = 1;
  Display* other = REAL(XOpenDisplay)(NULL);
  if (!other) return;
  XDestroyWindow(other, (Window)strtoul(idText, NULL, 0));
  XSync(other, False);
  XCloseDisplay(other);
  if (getenv("ZINTARA_TEST_THEN_SIGTERM")) kill(getpid(), SIGTERM);
}

static void KillServerAt(const char* moment) {
  const char* at = getenv("ZINTARA_TEST_KILL_SERVER_AT");
  const char* pidText = getenv("ZINTARA_TEST_SERVER_PID");
  if (killed || !at || !pidText || strcmp(at, moment) != 0) return;
  killed = 1;
  const long pid = strtol(pidText, NULL, 10);
  if (pid <= 0 || kill((pid_t)pid, SIGKILL) != 0) return;
  const struct timespec pause = {0, 1000000};
  for (int i = 0; i < 10000 && !ServerGone(pid); ++i) nanosleep(&pause, NULL);
  PlantFault();
}

static void ActAt(const char* moment) {
  KillServerAt(moment);
  DestroyWindowAt(moment);
}

Display* XOpenDisplay(const char* name) {
  ActAt("BeforeXOpenDisplay");
  Display* display = REAL(XOpenDisplay)(name);
  if (display) ActAt("XOpenDisplay");
  return display;
}

int XSelectInput(Display* display, Window window, long mask) {
  ActAt("XSelectInput");
  return REAL(XSelectInput)(display, window, mask);
}

GLXFBConfig* glXGetFBConfigs(Display* display, int screen, int* count) {
  ActAt("glXGetFBConfigs");
  return REAL(glXGetFBConfigs)(display, screen, count);
}

GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count) {
  ActAt("glXChooseFBConfig");
  return REAL(glXChooseFBConfig)(display, screen, attributes, count);
}

Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width, unsigned height,
                     unsigned border, int depth, unsigned windowClass, Visual* visual, unsigned long mask,
                     XSetWindowAttributes* attributes) {
  ActAt("XCreateWindow");
  return REAL(XCreateWindow)(display, parent, x, y, width, height, border, depth, windowClass, visual, mask,
                             attributes);
}

GLXContext glXCreateNewContext(Display* display, GLXFBConfig config, int type, GLXContext share,
                               Bool direct) {
  ActAt("glXCreateNewContext");
  return REAL(glXCreateNewContext)(display, config, type, share, direct);
}

Bool glXMakeCurrent(Display* display, GLXDrawable drawable, GLXContext context) {
  if (context) ActAt("glXMakeCurrent");
  return REAL(glXMakeCurrent)(display, drawable, context);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  ActAt("glXSwapBuffers");
  REAL(glXSwapBuffers)(display, drawable);
}

xcb_query_extension_cookie_t xcb_query_extension(xcb_connection_t* connection, uint16_t length,
                                                 const char* name) {
  if (length == 7 && strncmp(name, "MIT-SHM", 7) == 0) ActAt("MIT-SHM");
  return REAL(xcb_query_extension)(connection, length, name);
}
