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

  // Starts the compositor, then the program with `arguments`, DISPLAY unset
  // on the Wayland path (so that no X connection can be made) and the
  // Wayland variables unset on the Xwayland path. False with a message on
  // standard error.
  bool Start(const HeadlessCompositor::Options& options, Path path,
             const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {});
  // Waits until the program shows a kaleidoscope over the whole output;
  // the last picture seen in `last`.
  bool WaitForKaleidoscope(HostPicture* last);
  HostPicture Picture();
  // What the test knows of the run, for a failure's message.
  std::string Report();
};
