#pragma once
// The program on either window system, driven the same way, for the cases
// where both should agree: on X in a private Xvfb with keys through XTEST,
// on Wayland under a headless sway with keys through its seat.
#include <string>
#include <vector>

#include "tests/hosts/HostPicture.h"
#include "tests/wayland/CompositorRun.h"

enum class Backend { kX, kWayland };

const char* BackendName(Backend backend);

// Whether the program as built has the Wayland backend: its --version
// names the backends built in.
bool WaylandBackendBuilt();

class BackendSession {
 public:
  struct Options {
    int width = 640;
    int height = 480;
    // Wayland only: the output's scale.
    int scale = 1;
    bool countSwaps = false;
  };

  explicit BackendSession(Backend backend) : backend_(backend) {}

  // Starts the server or compositor and the program, and waits for its
  // full-screen window. False with a message on standard error.
  bool Start(const Options& options);
  // The whole screen (X) or output (Wayland), in pixels.
  HostPicture Screen();
  // A press and release with modifiers ("alt", "shift") held around it;
  // key names are xkbcommon's, which are X's keysym names.
  bool PressKey(const std::string& key, const std::vector<std::string>& modifiers = {});
  // Whether the program shows one window, which has the keyboard focus and
  // is (or is not) its full-screen window: on X by its size, on sway by its
  // state.
  bool ShowsFocusedWindow(bool fullScreen);

  ProgramUnderTest& program() { return run_.program; }
  HeadlessCompositor& compositor() { return run_.compositor; }
  std::string Report();

 private:
  Backend backend_;
  Options options_;
  // On X only its program is used; its own Xvfb.
  CompositorRun run_;
};
