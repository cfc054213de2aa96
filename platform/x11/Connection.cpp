// The one connection to the X server behind every window of the process,
// its atoms, properties and errors.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <errno.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/ExitStatus.h"
#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

Display* display = nullptr;
bool openAttempted = false;
int trapDepth = 0;
bool trappedError = false;

int OnXError(Display*, XErrorEvent*) {
  // Errors arrive late and refer to requests long gone; only a trap asks.
  if (trapDepth > 0) trappedError = true;
  return 0;
}

int OnXIoError(Display* lost) {
  std::fprintf(stderr, "%s: lost the connection to the X server %s\n", program_invocation_short_name,
               DisplayString(lost));
  std::fflush(stderr);
  // Xlib cannot go on after this, and exit handlers could touch the dead
  // connection.
  _exit(platform::kFailedRunStatus);
}

}  // namespace

Display* Connection() {
  if (openAttempted) return display;
  openAttempted = true;
  display = XOpenDisplay(nullptr);
  if (!display) {
    // Once: every window the program then asks for fails, with a message of its own.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
      std::fprintf(stderr, "%s: DISPLAY is unset: no X display to open\n", program_invocation_short_name);
    } else {
      std::fprintf(stderr, "%s: cannot open the X display \"%s\"\n", program_invocation_short_name, name);
    }
    return nullptr;
  }
  // A dead server must reach the IO error handler, not kill us by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
  // Held keys then repeat as key presses alone, with one release at the end,
  // as Windows reports them.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  return display;
}

// The names the layer uses when it makes, shows and watches a window,
// interned with one round trip at the first need of any.
const char* const kKnownAtoms[] = {"UTF8_STRING",
                                   "WM_DELETE_WINDOW",
                                   "WM_PROTOCOLS",
                                   "WM_STATE",
                                   "_MOTIF_WM_HINTS",
                                   "_NET_SUPPORTING_WM_CHECK",
                                   "_NET_WM_NAME",
                                   "_NET_WM_PID",
                                   "_NET_WM_STATE",
                                   "_NET_WM_STATE_ABOVE",
                                   "_NET_WM_STATE_FULLSCREEN",
                                   "_NET_WM_STATE_MAXIMIZED_HORZ",
                                   "_NET_WM_STATE_MAXIMIZED_VERT",
                                   "_NET_WM_WINDOW_TYPE",
                                   "_NET_WM_WINDOW_TYPE_DIALOG",
                                   "_NET_WM_WINDOW_TYPE_NORMAL"};

Atom AtomNamed(const char* name) {
  static std::unordered_map<std::string, Atom> atoms;
  if (atoms.empty()) {
    constexpr int kCount = sizeof kKnownAtoms / sizeof kKnownAtoms[0];
    Atom known[kCount] = {};
    if (XInternAtoms(Connection(), const_cast<char**>(kKnownAtoms), kCount, False, known)) {
      for (int i = 0; i < kCount; ++i) atoms.emplace(kKnownAtoms[i], known[i]);
    }
  }
  auto found = atoms.find(name);
  if (found != atoms.end()) return found->second;
  const Atom atom = XInternAtom(Connection(), name, False);
  atoms.emplace(name, atom);
  return atom;
}

std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  ErrorTrap trap(display);
  // Xlib hands 32-bit values over as longs.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                         &after, &data) == Success &&
      actualType == type && format == 32) {
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  if (trap.Failed()) values.clear();
  return values;
}

bool HasWindowManager(Display* display) {
  const Atom check = AtomNamed("_NET_SUPPORTING_WM_CHECK");
  // The root names a child window that must name itself, or the manager that
  // set it is gone.
  const std::vector<unsigned long> child =
      ReadProperty32(display, DefaultRootWindow(display), check, XA_WINDOW);
  if (child.size() != 1) return false;
  const std::vector<unsigned long> self = ReadProperty32(display, child[0], check, XA_WINDOW);
  return self.size() == 1 && self[0] == child[0];
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);
  if (trapDepth++ == 0) trappedError = false;
}

ErrorTrap::~ErrorTrap() {
  // After Failed() the answers are in; another wait would only cost time.
  if (!answered_) XSync(display_, False);
  --trapDepth;
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  answered_ = true;
  return trappedError;
}

}  // namespace platform::x11
