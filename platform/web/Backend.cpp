// The page's table: the shared subset's calls carried out over the canvas,
// the browser's events and WebGL.
#include "platform/linux/Backend.h"

#include <emscripten/html5.h>

#include <cstdint>

#include "platform/web/ContextAttributes.h"
#include "platform/web/PageCanvas.h"
#include "platform/web/PageWait.h"

namespace platform::web {
namespace {

PageCanvas canvas;
// The program's failure to make its context then says only that its window
// failed; the page tells the user what it lacks.
bool webGlMissing = false;
constexpr char kNoWebGlLine[] =
    "Zintara needs WebGL, which this browser does not offer or has turned off: "
    "turn on hardware acceleration or WebGL in its settings, or try another browser.";

bool Connected() { return true; }

bool DesktopSize(int* width, int* height) {
  PageSize(width, height);
  return *width > 0 && *height > 0;
}

bool NoHostWindow() { return false; }

// The page is one monitor.
bool ReadMonitors(std::vector<RECT>* monitors) { return subset::DesktopAsOneMonitor(DesktopSize, monitors); }

// The page's events have no descriptor; any number that is not negative
// tells the queue's wait that events can come (PageWait.cpp looks).
int EventToken() { return 0; }

// One canvas, so one window at a time: the program destroys its window
// before it makes the next.
bool CreateNativeWindow(WindowRecord& record) {
  if (canvas.record) return false;
  canvas.record = &record;
  record.web = &canvas;
  // The canvas fills the page, whatever size was asked; the window learns
  // its size as a host's child does.
  int width = 0;
  int height = 0;
  PageSize(&width, &height);
  SizeCanvas(width, height);
  record.width = width;
  record.height = height;
  ListenToPage(record);
  return true;
}

void DestroyNativeWindow(WindowRecord& record) {
  if (record.web != &canvas) return;
  StopListening();
  canvas.record = nullptr;
  record.web = nullptr;
}

void ShowNativeWindow(WindowRecord&) {}

bool NativeWindowRect(const WindowRecord&, RECT* rect) {
  int width = 0;
  int height = 0;
  PageSize(&width, &height);
  *rect = {0, 0, width, height};
  return true;
}

void ApplyCursor(const WindowRecord&) { ShowPageCursor(!subset::CursorHidden()); }

// The wake lock follows the browser's full screen (Events.cpp), which only
// the user can enter; nothing is left for the session's bus.
bool HoldOff(WindowRecord&) { return true; }
void ReleaseHeldOff(WindowRecord&) { KeepAwakeWhileFullScreen(false); }

// One format: RGBA with depth, double-buffered by the browser.
int ChoosePixelFormat(const PIXELFORMATDESCRIPTOR&) { return 1; }
bool PixelFormatUsable(int format) { return format == 1; }

void* CreateContext(WindowRecord&) {
  const EmscriptenWebGLContextAttributes attributes = ProgramContextAttributes();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvasSelector, &attributes);
  if (context <= 0) {
    webGlMissing = !WebGlOffered();
    return nullptr;
  }
  return reinterpret_cast<void*>(static_cast<intptr_t>(context));
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE HandleOf(void* context) {
  return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
}

bool MakeCurrent(WindowRecord*, void* context) {
  return emscripten_webgl_make_context_current(context ? HandleOf(context) : 0) == EMSCRIPTEN_RESULT_SUCCESS;
}

void DeleteContext(void* context) { emscripten_webgl_destroy_context(HandleOf(context)); }

// The browser shows the frame when the program next sleeps.
bool SwapBuffers(WindowRecord&) { return true; }

void ShowMessageBox(const WindowRecord*, const char* text, const char*, bool) {
  ShowPageLine(webGlMissing ? kNoWebGlLine : text);
}

}  // namespace

bool Connect(subset::Backend* backend) {
  *backend = {"web",
              Connected,
              DesktopSize,
              NoHostWindow,
              TranslatePendingEvents,
              EventToken,
              CreateNativeWindow,
              DestroyNativeWindow,
              ShowNativeWindow,
              NativeWindowRect,
              ApplyCursor,
              HoldOff,
              ReleaseHeldOff,
              ChoosePixelFormat,
              PixelFormatUsable,
              CreateContext,
              MakeCurrent,
              DeleteContext,
              SwapBuffers,
              ShowMessageBox,
              ReadMonitors};
  SetInputCheck(EventsPending);
  return true;
}

}  // namespace platform::web

// A page has no host to take its canvas back.
bool HostWindowTakenBack() { return false; }
