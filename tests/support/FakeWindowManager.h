#pragma once
// Enough of a window manager to see what a window asks of one: it announces
// itself and what it supports, maps what asks to be mapped and keeps the
// client messages sent to the root about a window's full-screen monitors
// and its states. It serves only when asked, so a test decides when the
// manager catches up.
#include <X11/Xlib.h>

#include <vector>

class FakeWindowManager {
 public:
  struct Options {
    // _NET_WM_FULLSCREEN_MONITORS among what it supports.
    bool spansMonitors = false;
    // Writes an empty _NET_WM_STATE over a window's own before mapping it,
    // as a manager does that took the window up only after its states were
    // set (Xwayland's on a busy machine).
    bool writesStatesOverOnMap = false;
  };

  explicit FakeWindowManager(const Options& options);
  ~FakeWindowManager();
  FakeWindowManager(const FakeWindowManager&) = delete;
  FakeWindowManager& operator=(const FakeWindowManager&) = delete;

  // Serves every request sent so far (the server answers the round trip
  // after them); true once a window it mapped is `window`.
  bool Serve(Window window);

  Display* display() const { return display_; }
  // The five values of each _NET_WM_FULLSCREEN_MONITORS message for the
  // window Serve was last given.
  std::vector<std::vector<long>> spanMessages;
  // The states each _NET_WM_STATE message for that window added.
  std::vector<Atom> addedStates;

 private:
  Options options_;
  Display* display_;
  Window root_ = None;
  Window check_ = None;
  Atom spanHint_ = None;
  Atom state_ = None;
  bool mapped_ = false;
};
