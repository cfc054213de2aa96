// Measures the real program from outside, for bench/shell-figures.sh: time
// from process start to its first frame on screen, frames per second and
// processor use while it runs. Frames are seen as damage to the screen, so
// the program needs nothing built in for it.
//   zintara_frame_probe WIDTH HEIGHT SECONDS
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/ProgramUnderTest.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A swap may reach the server as several requests; damage closer together
// than this belongs to one frame (frames are tens of milliseconds apart).
constexpr unsigned long kSameFrameMs = 5;

struct DamageWatch {
  Display* display;
  int eventBase;
  Damage damage;
  unsigned long lastFrameTime;
  bool seenFrame;

  // Waits up to `timeoutMs` for damage; true when a new frame showed.
  bool NextFrame(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify) continue;
        const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
        XDamageSubtract(display, damage, None, None);
        const bool newFrame = !seenFrame || notice.timestamp - lastFrameTime >= kSameFrameMs;
        seenFrame = true;
        lastFrameTime = notice.timestamp;
        if (newFrame) return true;
      }
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0) return false;
      pollfd connection = {ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, left);
    }
  }
};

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

  DamageWatch watch = {program.display(), 0, None, 0, false};
  int errorBase = 0;
  if (!XDamageQueryExtension(watch.display, &watch.eventBase, &errorBase)) {
    std::fprintf(stderr, "the server has no DAMAGE extension\n");
    return 1;
  }
  // The program's window has no background, so nothing but its frames
  // damages the screen.
  watch.damage = XDamageCreate(watch.display, DefaultRootWindow(watch.display), XDamageReportNonEmpty);
  // The new damage object reports the screen as it was; that is no frame.
  XSync(watch.display, False);
  XDamageSubtract(watch.display, watch.damage, None, None);
  XSync(watch.display, True);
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

  if (program.WaitForWindow(5000) == None) {
    std::fprintf(stderr, "the program's window lost the focus\n");
    return 1;
  }
  program.PressKey(XK_Escape);
  if (!program.WaitForExit(10000) || program.exitCode() != 0) {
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
