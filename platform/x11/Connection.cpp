// The one connection to the X server behind every window of the process,
// its atoms, properties and errors.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/linux/LostConnection.h"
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

// Ends the run after a message, also from a crash.
[[noreturn]] void EndOnLostConnection(Display* lost) {
  subset::EndOnLostConnection("the X server", DisplayString(lost));
}

int OnXIoError(Display* lost) { EndOnLostConnection(lost); }

// The server has closed our connection: the socket reads as ended, or the
// kernel says the peer has gone. Any other error says nothing of the server.
bool ServerGone(Display* connection) {
  char byte = 0;
  const ssize_t peeked = recv(ConnectionNumber(connection), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return peeked == 0 || (peeked < 0 && (errno == ECONNRESET || errno == EPIPE));
}

// A library that talks to the server through XCB, beside Xlib, can meet the
// dead connection before Xlib does and crash on the answer it did not get:
// Mesa's GLX start (the first GLX call, which lists the frame-buffer
// configurations) reads the missing reply of its shared-memory query. A
// crash inside that call once the server is gone is that loss, and ends as
// the IO error handler does; any other goes on to the handler there was
// before (the sanitizers') or the default action, with its core.
struct sigaction crashActions[2];
constexpr int kCrashSignals[2] = {SIGSEGV, SIGBUS};
volatile sig_atomic_t inLostReplyCall = 0;

void OnCrash(int signal, siginfo_t* info, void*) {
  if (inLostReplyCall && display && ServerGone(display)) EndOnLostConnection(display);
  for (int i = 0; i < 2; ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &crashActions[i], nullptr);
  }
  // A fault recurs on return and meets that handler; a signal sent from
  // outside is sent again.
  if (info->si_code <= 0) raise(signal);
}

// A stack overflow leaves no stack to run a handler on: the handler runs on
// an alternate one, the sanitizers' when they set one up, or this.
alignas(16) char alternateStack[64 * 1024];

void UseAlternateSignalStack() {
  stack_t current = {};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t ours = {};
  ours.ss_sp = alternateStack;
  ours.ss_size = sizeof alternateStack;
  sigaltstack(&ours, nullptr);
}

void CatchCrashesOnLostConnection() {
  UseAlternateSignalStack();
  struct sigaction action = {};
  action.sa_sigaction = OnCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kCrashSignals[i], &action, &crashActions[i]);
}

}  // namespace

LostReplyCall::LostReplyCall() { inLostReplyCall = inLostReplyCall + 1; }

LostReplyCall::~LostReplyCall() { inLostReplyCall = inLostReplyCall - 1; }

Display* Connection() {
  if (openAttempted) return display;
  openAttempted = true;
  // A dead server must reach the IO error handler, not kill us by SIGPIPE;
  // the handlers come first, as the server can go while the connection is
  // being opened.
  std::signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
  display = XOpenDisplay(nullptr);
  // Without one, every window the program then asks for fails, with a
  // message of its own; the choice of backend says why (ConnectionFailure).
  if (!display) return nullptr;
  CatchCrashesOnLostConnection();
  // Held keys then repeat as key presses alone, with one release at the end,
  // as Windows reports them.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  WatchKeymapChanges(display);
  return display;
}

std::string ConnectionFailure() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return "DISPLAY is unset: no X display to open";
  return std::string("cannot open the X display \"") + name + "\"";
}

// The names the layer uses when it makes, shows and watches a window,
// interned with one round trip at the first need of any.
const char* const kKnownAtoms[] = {"UTF8_STRING",
                                   "WM_DELETE_WINDOW",
                                   "WM_PROTOCOLS",
                                   "WM_STATE",
                                   "_MOTIF_WM_HINTS",
                                   "_NET_SUPPORTING_WM_CHECK",
                                   "_NET_WM_ICON",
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
