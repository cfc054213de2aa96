#pragma once
// Which window-system backends to try, in order, before WinMain: a pure
// rule over what the command line and the environment say, so that it is
// tested as a table.
#include <string>
#include <vector>

namespace platform::selection {

struct BackendRequest {
  // A screen-saver host handed over a window (XSCREENSAVER_WINDOW,
  // --window-id, -root): an X window, so X it is.
  bool hostWindow;
  // --backend's value, or empty.
  std::string option;
  // ZINTARA_BACKEND's value, or empty; the option goes first.
  std::string environment;
  // WAYLAND_DISPLAY names a compositor's socket.
  bool waylandDisplaySet;
  // DISPLAY names an X display.
  bool xDisplaySet;
};

struct BackendOrder {
  // The backends to connect to, first first; empty after an error.
  std::vector<std::string> names;
  // One was named: its failure is the error. Otherwise each that fails is
  // passed over quietly.
  bool forced;
  // Why none can be tried: a name that is no backend built in, or Wayland
  // asked for a host's X window.
  std::string error;
};

// The backends this build has, in the order of the automatic choice.
const std::vector<std::string>& BuiltInBackends();

// `builtIn` in the order of the automatic choice: Wayland before X, Wayland
// only when WAYLAND_DISPLAY is set, and X after Wayland only when DISPLAY
// is set too (without either, X alone, to say that DISPLAY is unset).
BackendOrder ChooseBackendOrder(const BackendRequest& request, const std::vector<std::string>& builtIn);

}  // namespace platform::selection
