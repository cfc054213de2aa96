// Measures the real program from outside, for bench/shell-figures.sh: time
// from process start to its first frame on screen, frames per second and
// processor use while it runs. Frames are seen as damage to the screen, so
// the program needs nothing built in for it.
//   zintara_frame_probe WIDTH HEIGHT SECONDS
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/DamageWatch.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS\n", argv[0]);
    return 2;
  }
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = std::atoi(argv[1]);
  options.height = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (!program.StartServer(options)) return 1;

  // The program's window has no background, so nothing but its frames
  // damages the screen.
  DamageWatch watch;
  if (!watch.Open(program.display())) {
    std::fprintf(stderr, "the server has no DAMAGE extension\n");
    return 1;
  }
  if (!program.StartProgram()) return 1;
  if (!watch.NextFrame(30000)) {
    std::fprintf(stderr, "no frame within 30 s\n%s", program.StandardError().c_str());
    return 1;
  }
  const double firstFrame = SecondsSince(program.startTime());

  const Clock::time_point start = Clock::now();
  const double cpuStart = program.RunningCpuSeconds();
  int frames = 0;
  while (SecondsSince(start) < seconds) {
    if (watch.NextFrame(100)) ++frames;
  }
  const double elapsed = SecondsSince(start);
  const double cpuUsed = program.RunningCpuSeconds() - cpuStart;

  if (program.WaitForWindow(kProgramWindowTimeoutMs) == None) {
    std::fprintf(stderr, "the program's window lost the focus\n");
    return 1;
  }
  program.PressKey(XK_Escape);
  if (!program.WaitForExit(kProgramReactionTimeoutMs) || program.exitCode() != 0) {
    std::fprintf(stderr, "the program did not end cleanly on Escape\n");
    return 1;
  }
  std::printf("screen %dx%d, %.0f s\n", options.width, options.height, elapsed);
  std::printf("first frame after start: %.0f ms\n", firstFrame * 1000);
  std::printf("frames per second: %.1f\n", frames / elapsed);
  std::printf("processor use: %.1f%% of one core (%.2f s in %.1f s)\n", 100 * cpuUsed / elapsed, cpuUsed,
              elapsed);
  return 0;
}
