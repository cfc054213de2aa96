// The browser's events, queued by its callbacks while the program sleeps
// and turned into messages when the pump looks. F1 and a click toggle the
// browser's full screen at once (the browser allows it only inside the
// event), and Escape is the browser's way out of it: neither reaches the
// program, which a page never ends. Every other key is passed on by its
// place on the keyboard and what the layout prints on it, as on the desktop.
#include <X11/keysym.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>

#include "platform/linux/Backend.h"
#include "platform/web/PageCanvas.h"

namespace platform::web {
namespace {

struct QueuedKey {
  PageKey key;
  bool release;
  bool altHeld;
};

WindowRecord* listening = nullptr;
std::deque<QueuedKey> keys;
bool resized = false;
bool visibilityChanged = false;
bool hidden = false;

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const bool release = type == EMSCRIPTEN_EVENT_KEYUP;
  if (std::strcmp(event->code, "Escape") == 0) return EM_FALSE;
  if (std::strcmp(event->code, "F1") == 0) {
    if (!release && !event->repeat) ToggleFullScreen();
    return EM_TRUE;
  }
  const PageKey key = PageKeyFor(event->code, event->key);
  if (key.unshifted == 0 && key.keyName[0] == '\0') return EM_FALSE;
  keys.push_back({key, release, event->altKey != 0});
  // The page does not scroll or search with the program's keys, but the
  // browser keeps its own: shortcuts with Control or Meta, the function
  // keys (reload, full screen, its tools) and Tab.
  const bool functionKey = key.unshifted >= XK_F2 && key.unshifted <= XK_F24;
  const bool browsers =
      event->ctrlKey || event->metaKey || functionKey || std::strcmp(event->code, "Tab") == 0;
  return browsers ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnClick(int, const EmscriptenMouseEvent*, void*) {
  ToggleFullScreen();
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  resized = true;
  return EM_FALSE;
}

EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
  resized = true;
  KeepAwakeWhileFullScreen(event->isFullscreen != 0);
  return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  hidden = event->hidden != 0;
  visibilityChanged = true;
  // The browser gives the wake lock back while the page is hidden.
  EmscriptenFullscreenChangeEvent state;
  if (!hidden && emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS)
    KeepAwakeWhileFullScreen(state.isFullscreen != 0);
  return EM_FALSE;
}

void ReadClientSize(WindowRecord& record) {
  PageSize(&record.clientWidth, &record.clientHeight);
  SizeCanvas(record.clientWidth, record.clientHeight);
}

void SetCallbacks(bool on) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on ? OnKey : nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on ? OnKey : nullptr);
  emscripten_set_click_callback(kCanvasSelector, nullptr, EM_TRUE, on ? OnClick : nullptr);
  emscripten_set_resize_callback(window, nullptr, EM_TRUE, on ? OnResize : nullptr);
  emscripten_set_fullscreenchange_callback(document, nullptr, EM_TRUE, on ? OnFullScreenChange : nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? OnVisibilityChange : nullptr);
}

}  // namespace

void ListenToPage(WindowRecord& record) {
  listening = &record;
  TakePixelRatioChange();
  keys.clear();
  EmscriptenVisibilityChangeEvent state;
  hidden = emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden;
  visibilityChanged = hidden;
  SetCallbacks(true);
}

void StopListening() {
  SetCallbacks(false);
  listening = nullptr;
  keys.clear();
}

bool EventsPending() {
  if (TakePixelRatioChange()) resized = true;
  return !keys.empty() || resized || visibilityChanged;
}

void TranslatePendingEvents() {
  OfferNewSnapshots();
  if (!listening) return;
  WindowRecord& record = *listening;
  while (!keys.empty()) {
    const QueuedKey queued = keys.front();
    keys.pop_front();
    const PageKey& key = queued.key;
    subset::QueueKeyMessage(record.handle,
                            {key.unshifted, key.interpreted, key.keyName, 0, queued.release, queued.altHeld});
  }
  if (visibilityChanged) {
    visibilityChanged = false;
    record.obscured = hidden;
    subset::ReportSeen(record, ReadClientSize);
  }
  if (TakePixelRatioChange()) resized = true;
  if (resized) {
    resized = false;
    if (!record.shown || record.minimised) return;
    int width = 0;
    int height = 0;
    PageSize(&width, &height);
    if (width == record.clientWidth && height == record.clientHeight) return;
    ReadClientSize(record);
    subset::QueueSize(record);
  }
}

}  // namespace platform::web
