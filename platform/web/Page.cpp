// The page around the canvas, through the browser's own calls.
#include <emscripten.h>

#include "platform/web/PageCanvas.h"

namespace platform::web {

const char kCanvasSelector[] = "#canvas";

namespace {

// The bodies are JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(int, PageWidthJs, (), { return Math.round(window.innerWidth * (window.devicePixelRatio || 1)); });
EM_JS(int, PageHeightJs, (), { return Math.round(window.innerHeight * (window.devicePixelRatio || 1)); });

EM_JS(void, SizeCanvasJs, (int width, int height), {
  const canvas = document.getElementById("canvas");
  if (canvas.width != width) canvas.width = width;
  if (canvas.height != height) canvas.height = height;
});

// A change of the device pixel ratio alone (the window moved to another
// screen) fires no resize, nor, in every browser, the media query on the
// ratio: the ratio is read at each look at the queue, which costs a read.
EM_JS(int, TakePixelRatioChangeJs, (), {
  const page = Module.zintaraPage || (Module.zintaraPage = {});
  const ratio = window.devicePixelRatio || 1;
  if (page.ratio === undefined) page.ratio = ratio;
  if (page.ratio == ratio) return 0;
  page.ratio = ratio;
  return 1;
});

// The cursor goes only while the page is full screen (the page's style
// reads this): over a page in a browser's window it would vanish for no
// reason.
EM_JS(void, ShowPageCursorJs, (int shown), {
  document.getElementById("canvas").dataset.cursor = shown ? "shown" : "hidden";
});

// The line takes the hint's place: what the page offers does not work.
EM_JS(void, ShowPageLineJs, (const char* text), {
  const hint = document.getElementById("zintara-hint");
  if (hint) hint.hidden = true;
  let line = document.getElementById("zintara-line");
  if (!line) {
    line = document.createElement("p");
    line.id = "zintara-line";
    line.setAttribute("role", "alert");
    document.body.appendChild(line);
  }
  line.textContent = UTF8ToString(text);
});

// Whether the browser can make a WebGL 1 context at all: turned off in its
// settings, refused for its graphics, or not there.
EM_JS(int, WebGlOfferedJs, (), {
  try {
    return window.WebGLRenderingContext && document.createElement("canvas").getContext("webgl") ? 1 : 0;
  } catch (error) {
    return 0;
  }
});

EM_JS(void, ToggleFullScreenJs, (), {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else {
    const canvas = document.getElementById("canvas");
    if (canvas.requestFullscreen) canvas.requestFullscreen().catch(() => {});
  }
});

EM_JS(void, KeepAwakeJs, (int wanted), {
  const page = Module.zintaraPage || (Module.zintaraPage = {});
  if (!wanted) {
    if (page.wakeLock) page.wakeLock.release().catch(() => {});
    page.wakeLock = null;
    return;
  }
  if (page.wakeLock || !navigator.wakeLock || document.visibilityState != "visible") return;
  navigator.wakeLock.request("screen").then((lock) => {
    page.wakeLock = lock;
    lock.addEventListener("release", () => { if (page.wakeLock === lock) page.wakeLock = null; });
  }).catch(() => {});
});

EM_JS(void, OfferDownloadJs, (const char* pathText), {
  const path = UTF8ToString(pathText);
  const url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "image/png" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = path.substring(path.lastIndexOf("/") + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
});
// clang-format on

}  // namespace

void PageSize(int* width, int* height) {
  *width = PageWidthJs();
  *height = PageHeightJs();
}
void SizeCanvas(int width, int height) { SizeCanvasJs(width, height); }
bool TakePixelRatioChange() { return TakePixelRatioChangeJs() != 0; }
void ShowPageCursor(bool shown) { ShowPageCursorJs(shown); }
void ShowPageLine(const char* text) { ShowPageLineJs(text); }
bool WebGlOffered() { return WebGlOfferedJs() != 0; }
void ToggleFullScreen() { ToggleFullScreenJs(); }
void KeepAwakeWhileFullScreen(bool wanted) { KeepAwakeJs(wanted); }
void OfferDownload(const char* path) { OfferDownloadJs(path); }

}  // namespace platform::web
