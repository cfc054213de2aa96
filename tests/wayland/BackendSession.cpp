/*
 * Drives the program on either window system behind one set of calls, with the branch picked by
 * backend_. Start has to succeed first: it brings up the server or compositor that the other calls
 * talk to, and fills in options_, whose size ShowsFocusedWindow compares with the window's on X.
 * The Wayland branches go through run_ and its compositor, the X branches through run_'s program
 * alone.
 */
#include "tests/wayland/BackendSession.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

#include "tests/wayland/CompositorPicture.h"

const char* BackendName(Backend backend) { return backend == Backend::kX ? "X" : "Wayland"; }

bool WaylandBackendBuilt() {
  // The same program all through a test binary: asked once.
  static const bool built = [] {
    // The shell folds standard error into the pipe, so the backends are found whichever stream
    // names them. If the pipe cannot be opened the answer is no, and it stays no for the rest of
    // the process.
    FILE* pipe = popen((std::string(ProgramPath()) + " --version 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the step through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("wayland") != std::string::npos;
  }();
  return built;
}

bool BackendSession::Start(const Options& options) {
  options_ = options;
  if (backend_ == Backend::kX) {
    ProgramUnderTest::Options programOptions;
    programOptions.width = options.width;
    programOptions.height = options.height;
    programOptions.countSwaps = options.countSwaps;
    return program().StartServer(programOptions) && program().StartProgram() &&
           program().WaitForWindow(kProgramWindowTimeoutMs) != None;
  }
  HeadlessCompositor::Options compositorOptions;
  compositorOptions.width = options.width;
  compositorOptions.height = options.height;
  compositorOptions.scale = options.scale;
  return run_.Start(compositorOptions, CompositorRun::Path::kWayland, options.countSwaps) &&
         compositor().WaitForView(program().pid(), kProgramWindowTimeoutMs);
}

HostPicture BackendSession::Screen() {
  if (backend_ == Backend::kX)
    return GrabPicture(program().display(), DefaultRootWindow(program().display()));
  return run_.Picture();
}

bool BackendSession::PressKey(const std::string& key, const std::vector<std::string>& modifiers) {
  if (backend_ == Backend::kWayland) return compositor().PressKey(key, modifiers);
  std::vector<KeySym> held;
  // Every name other than "alt" is held as the left Shift key.
  for (const std::string& modifier : modifiers) held.push_back(modifier == "alt" ? XK_Alt_L : XK_Shift_L);
  const KeySym symbol = XStringToKeysym(key.c_str());
  // An unknown key name ends here, before anything is sent. The true below says only that the
  // press was handed on, not that the program reacted.
  if (symbol == NoSymbol) return false;
  program().PressKey(symbol, held);
  return true;
}

bool BackendSession::ShowsFocusedWindow(bool fullScreen) {
  if (backend_ == Backend::kWayland) {
    const HeadlessCompositor::ViewState view = compositor().ViewOf(program().pid());
    return view.found && view.focused && view.fullScreen == fullScreen;
  }
  const std::vector<Window> windows = program().Windows();
  if (windows.size() != 1) return false;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(program().display(), &focus, &revert);
  const ProgramUnderTest::Geometry geometry = program().GeometryOf(windows[0]);
  // X is judged by geometry alone: on a 640x480 screen a 640x480 window at 0,0 covers it, while
  // the same window at 0,1 does not.
  const bool coversScreen = geometry.x == 0 && geometry.y == 0 && geometry.width == options_.width &&
                            geometry.height == options_.height;
  return focus == windows[0] && coversScreen == fullScreen;
}

std::string BackendSession::Report() {
  return backend_ == Backend::kX ? "program's standard error:\n" + program().StandardError() : run_.Report();
}
