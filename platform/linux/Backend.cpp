// The backend in use, and the one before any is chosen.
#include "platform/linux/Backend.h"

namespace platform::subset {
namespace {

bool No() { return false; }
bool NoSize(int*, int*) { return false; }
void Nothing() {}
int NoDescriptor() { return -1; }
bool NoWindow(WindowRecord&) { return false; }
void NothingFor(WindowRecord&) {}
bool NoRect(const WindowRecord&, RECT*) { return false; }
void NoCursor(const WindowRecord&) {}
int NoFormat(const PIXELFORMATDESCRIPTOR&) { return 0; }
bool NoSuchFormat(int) { return false; }
void* NoContext(WindowRecord&) { return nullptr; }
bool NoCurrent(WindowRecord*, void*) { return false; }
void NoDelete(void*) {}
void NoBox(const WindowRecord*, const char*, const char*, bool) {}
bool NoMonitors(std::vector<RECT>* monitors) {
  monitors->clear();
  return false;
}

// Before a choice: no window system, as with no display to open.
const Backend kNone = {"none",       No,         NoSize,    No,       Nothing,  NoDescriptor, NoWindow,
                       NothingFor,   NothingFor, NoRect,    NoCursor, NoWindow, NothingFor,   NoFormat,
                       NoSuchFormat, NoContext,  NoCurrent, NoDelete, NoWindow, NoBox,        NoMonitors};

const Backend* active = &kNone;

}  // namespace

// Every member is a function but the name: a new entry added below the
// others must be added to IsComplete too.
static_assert(sizeof(Backend) == 21 * sizeof(void*), "IsComplete looks at every entry");

bool IsComplete(const Backend& b) {
  return b.name && b.connected && b.desktopSize && b.hasHostWindow && b.translatePendingEvents &&
         b.eventDescriptor && b.createNativeWindow && b.destroyNativeWindow && b.showNativeWindow &&
         b.nativeWindowRect && b.applyCursor && b.holdOff && b.releaseHeldOff && b.choosePixelFormat &&
         b.pixelFormatUsable && b.createContext && b.makeCurrent && b.deleteContext && b.swapBuffers &&
         b.showMessageBox && b.readMonitors;
}

void UseBackend(const Backend& backend) { active = &backend; }

const Backend& TheBackend() { return *active; }

}  // namespace platform::subset
