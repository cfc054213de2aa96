#pragma once
// The real program under a headless compositor: as a Wayland client, or as
// an X client of the compositor's Xwayland. Keys go through the
// compositor's seat, as a user's do.
#include <string>
#include <vector>

#include "tests/hosts/HostPicture.h"
#include "tests/support/HeadlessCompositor.h"
#include "tests/support/ProgramUnderTest.h"

struct CompositorRun {
  enum class Path { kWayland, kXwayland };

  HeadlessCompositor compositor;
  ProgramUnderTest program;

  // Starts the compositor, then the program with the compositor's
  // variables, with DISPLAY unset on the Wayland path (so that
  // no X connection can be made) and on the Xwayland path set to its X
  // display, with --backend x11. False with a message on standard error.
  // With `countSwaps`, ProgramUnderTest counts its frames.
  bool Start(const HeadlessCompositor::Options& options, Path path, bool countSwaps = false);
  // Waits until the program shows a kaleidoscope over the whole output;
  // the last picture seen in `last`.
  bool WaitForKaleidoscope(HostPicture* last);
  HostPicture Picture();
  // What the test knows of the run, for a failure's message.
  std::string Report();
};
