// Preloaded into a program by bench/StartupFigures: notes when the calls
// that mark the phases of a start-up return, writes the notes to the file
// named by STARTUP_TRACE_FILE at the first buffer swap, and ends the
// program there. Times are nanoseconds after STARTUP_TRACE_T0, the
// CLOCK_MONOTONIC reading just before the program was started. Nothing of
// this is in the program itself.
//
// With BENCH_CALENDAR_SECONDS set, time() answers that value, so that the
// program's seed, and with it its picture, is the same in every run.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <jpeglib.h>
// clang-format on
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Note {
  const char* name;
  long long ns;
  long peakKiB;  // the process's peak resident memory so far
};

Note notes[32];
int noteCount = 0;
long long startNs = 0;
bool tracing = false;

long long Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec - startNs;
}

long PeakKiB() {
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return 0;
  char text[4096];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = 0;
  const char* line = std::strstr(text, "VmHWM:");
  return line ? std::atol(line + 6) : 0;
}

void Mark(const char* name) {
  if (tracing && noteCount < 32) notes[noteCount++] = {name, Now(), PeakKiB()};
}

// Marks only the first call of a kind.
void MarkOnce(bool& done, const char* name) {
  if (done) return;
  done = true;
  Mark(name);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void WriteNotesAndEnd() {
  const char* path = std::getenv("STARTUP_TRACE_FILE");
  if (path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      char line[96];
      for (int i = 0; i < noteCount; ++i) {
        const int n =
            std::snprintf(line, sizeof line, "%s %lld %ld\n", notes[i].name, notes[i].ns, notes[i].peakKiB);
        if (write(fd, line, static_cast<size_t>(n)) != n) break;
      }
      close(fd);
    }
  }
  _exit(0);
}

__attribute__((constructor)) void Begin() {
  const char* t0 = std::getenv("STARTUP_TRACE_T0");
  if (!t0) return;
  startNs = std::atoll(t0);
  tracing = true;
  Mark("loaded");
}

// Either call maps the window, and either kind of configuration query
// begins the search: each milestone is noted at the first of its pair.
bool mapped = false;
bool configsAsked = false;
bool configsListed = false;

}  // namespace

extern "C" {

time_t time(time_t* out) {
  static const char* fixed = std::getenv("BENCH_CALENDAR_SECONDS");
  static auto next = Next<time_t (*)(time_t*)>("time");
  if (!fixed) return next(out);
  const time_t value = static_cast<time_t>(std::atoll(fixed));
  if (out) *out = value;
  return value;
}

Display* XOpenDisplay(const char* name) {
  static auto next = Next<Display* (*)(const char*)>("XOpenDisplay");
  Display* display = next(name);
  static bool done = false;
  MarkOnce(done, "connected");
  return display;
}

GLXContext glXCreateNewContext(Display* display, GLXFBConfig config, int type, GLXContext share,
                               Bool direct) {
  static auto next =
      Next<GLXContext (*)(Display*, GLXFBConfig, int, GLXContext, Bool)>("glXCreateNewContext");
  static bool before = false, after = false;
  MarkOnce(before, "context-create-call");
  GLXContext context = next(display, config, type, share, direct);
  MarkOnce(after, "context-created");
  return context;
}

Bool glXMakeCurrent(Display* display, GLXDrawable drawable, GLXContext context) {
  static auto next = Next<Bool (*)(Display*, GLXDrawable, GLXContext)>("glXMakeCurrent");
  Bool result = next(display, drawable, context);
  static bool done = false;
  if (context) MarkOnce(done, "context-current");
  return result;
}

int XMapWindow(Display* display, Window window) {
  static auto next = Next<int (*)(Display*, Window)>("XMapWindow");
  MarkOnce(mapped, "map-call");
  return next(display, window);
}

int XMapRaised(Display* display, Window window) {
  static auto next = Next<int (*)(Display*, Window)>("XMapRaised");
  MarkOnce(mapped, "map-call");
  return next(display, window);
}

GLXFBConfig* glXGetFBConfigs(Display* display, int screen, int* count) {
  static auto next = Next<GLXFBConfig* (*)(Display*, int, int*)>("glXGetFBConfigs");
  MarkOnce(configsAsked, "configs-call");
  GLXFBConfig* configs = next(display, screen, count);
  MarkOnce(configsListed, "configs-listed");
  return configs;
}

GLXFBConfig* glXChooseFBConfig(Display* display, int screen, const int* attributes, int* count) {
  static auto next = Next<GLXFBConfig* (*)(Display*, int, const int*, int*)>("glXChooseFBConfig");
  MarkOnce(configsAsked, "configs-call");
  GLXFBConfig* configs = next(display, screen, attributes, count);
  MarkOnce(configsListed, "configs-listed");
  return configs;
}

Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width, unsigned height,
                     unsigned border, int depth, unsigned klass, Visual* visual, unsigned long mask,
                     XSetWindowAttributes* attributes) {
  static auto next = Next<Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned,
                                     Visual*, unsigned long, XSetWindowAttributes*)>("XCreateWindow");
  static bool before = false, after = false;
  MarkOnce(before, "window-create-call");
  Window window = next(display, parent, x, y, width, height, border, depth, klass, visual, mask, attributes);
  MarkOnce(after, "window-created");
  return window;
}

void jpeg_CreateDecompress(j_decompress_ptr info, int version, size_t size) {
  static auto next = Next<void (*)(j_decompress_ptr, int, size_t)>("jpeg_CreateDecompress");
  static bool done = false;
  MarkOnce(done, "decode-start");
  next(info, version, size);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
  static auto next =
      Next<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>(
          "glTexImage2D");
  static int uploads = 0;
  const int upload = uploads++;
  if (upload == 0) Mark("upload1-call");
  if (upload == 1) Mark("upload2-call");
  next(target, level, internal, width, height, border, format, type, pixels);
  if (upload == 0) Mark("upload1-done");
  if (upload == 1) Mark("upload2-done");
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  static auto next = Next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
  Mark("swap-call");
  next(display, drawable);
  if (!tracing) return;
  // The frame is on its way once the server has it.
  XSync(display, False);
  Mark("swapped");
  WriteNotesAndEnd();
}
}
