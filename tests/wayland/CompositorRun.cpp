/*
 * Runs the program as a client of a headless compositor and watches it through that compositor's
 * output. Start brings the compositor up first, because the program is launched with its client
 * environment and, on the Xwayland path, its X display name. WaitForKaleidoscope then polls
 * Picture, and Report joins what both sides wrote.
 */
#include "tests/wayland/CompositorRun.h"

#include <cstdio>

#include "tests/wayland/CompositorPicture.h"

bool CompositorRun::Start(const HeadlessCompositor::Options& options, Path path, bool countSwaps) {
  HeadlessCompositor::Options compositorOptions = options;
  compositorOptions.xwayland = path == Path::kXwayland;
  if (!compositor.Start(compositorOptions)) return false;
  ProgramUnderTest::Options programOptions;
  // The compositor is the display server here, so StartServer below is told to go without one of
  // its own.
  programOptions.withServer = false;
  programOptions.countSwaps = countSwaps;
  // Both variables, as in a user's session under sway; the Xwayland path is
  // the one a user forces with --backend x11.
  const std::vector<std::string> entries = compositor.ClientEnvironment();
  std::vector<std::string> words;
  if (path == Path::kXwayland) {
    programOptions.display = compositor.XwaylandDisplay();
    if (programOptions.display.empty()) {
      std::fprintf(stderr, "the compositor's Xwayland did not start\n");
      return false;
    }
    words = {"--backend", "x11"};
  }
  return program.StartServer(programOptions) && program.StartProgram(words, entries);
}

// The screenshot goes one level above the working directory, which is where the program writes its
// snapshots.
HostPicture CompositorRun::Picture() { return OutputPicture(compositor, program.workingDirectory() + "/.."); }

bool CompositorRun::WaitForKaleidoscope(HostPicture* last) {
  return compositor.WaitForView(program.pid(), kProgramWindowTimeoutMs) &&
         WaitUntil(kProgramWindowTimeoutMs,
                   [&] {
                     *last = Picture();
                     // A program that has exited ends the wait at once instead of using up the
                     // timeout; the running() check after it then makes the result false.
                     return ShowsKaleidoscope(*last) || program.WaitForExit(0);
                   }) &&
         program.running();
}

std::string CompositorRun::Report() {
  return "program's standard error:\n" + program.StandardError() + "\ncompositor's log (last 2000 bytes):\n" +
         [&] {
           const std::string log = compositor.Log();
           return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
         }();
}
