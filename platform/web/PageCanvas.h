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
  int contextHandle = 0;
};

// The canvas's CSS selector for the browser's calls.
extern const char kCanvasSelector[];

// ---- The page (Page.cpp) ----------------------------------------------------

// The page's size in device pixels: the "desktop".
void PageSize(int* width, int* height);
// Makes the canvas's drawing buffer `width` × `height`.
void SizeCanvas(int width, int height);
void ShowPageCursor(bool shown);
// One line over the canvas, for a failure a user must read.
void ShowPageLine(const char* text);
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

// The key symbol (X's numbering, which the shared key table reads) of the
// key at a position named by KeyboardEvent.code, whatever the layout; 0 for
// a key the program has no use for.
unsigned KeySymbolForCode(const char* code);

// ---- The table (Backend.cpp) ------------------------------------------------

bool Connect(subset::Backend* backend);

}  // namespace platform::web
