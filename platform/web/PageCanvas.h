#pragma once
// The page's backend: the Win32 subset's window is the page's one canvas,
// which fills the page at the device's pixel size. Events come from the
// browser's callbacks, which run while the program sleeps (Asyncify), into
// a queue the message pump reads.
#include "platform/linux/Layer.h"

namespace platform::subset {
struct Backend;
}

namespace platform::web {

using subset::WindowRecord;

// The canvas behind the one window record that has it.
struct PageCanvas {
  WindowRecord* record = nullptr;
};

// The canvas's CSS selector for the browser's calls.
extern const char kCanvasSelector[];

// ---- The page (Page.cpp) ----------------------------------------------------

// The page's size in device pixels: the "desktop".
void PageSize(int* width, int* height);
// Makes the canvas's drawing buffer `width` × `height`.
void SizeCanvas(int width, int height);
// True once for each change of the device pixel ratio since the last call,
// which alone fires no resize.
bool TakePixelRatioChange();
void ShowPageCursor(bool shown);
// One line over the canvas, in place of the page's hint, for a failure a
// user must read.
void ShowPageLine(const char* text);
// False when the browser makes no WebGL context for any canvas.
bool WebGlOffered();
// Toggles the browser's full screen; only from inside an input event's
// callback, where the browser allows it.
void ToggleFullScreen();
// The screen kept awake while full screen, where the browser can.
void KeepAwakeWhileFullScreen(bool wanted);
// Hands a file of the page's file system to the browser as a download.
void OfferDownload(const char* path);

// ---- Events (Events.cpp) ----------------------------------------------------

// Starts listening to the browser's events once the canvas has a window.
void ListenToPage(WindowRecord& record);
void StopListening();
// Turns what has arrived into messages.
void TranslatePendingEvents();
// True when something arrived since the last translation.
bool EventsPending();

// ---- Snapshots (Downloads.cpp) ----------------------------------------------

// Offers each new snapshot the program wrote as a download, once.
void OfferNewSnapshots();

// ---- Keys (KeyCodes.cpp) ----------------------------------------------------

// A browser's key as the shared key table takes X's: its XKB name (AE01,
// AB07; empty for the keys beside the letters and digits) and its symbols
// in X's numbering, unshifted and as Num Lock leaves the keypad.
struct PageKey {
  unsigned unshifted;
  unsigned interpreted;
  char keyName[5];
};

// The key at the place KeyboardEvent.code names, printing KeyboardEvent.key
// on the user's layout.
PageKey PageKeyFor(const char* code, const char* key);

// ---- The table (Backend.cpp) ------------------------------------------------

bool Connect(subset::Backend* backend);

}  // namespace platform::web
