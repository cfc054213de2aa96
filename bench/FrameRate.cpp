// Frames per second and processor use of a running GL program, counted from
// outside in a private Xvfb: frames are the bursts of damage its swaps make
// on the screen, processor time (all its threads) comes from /proc. After a
// settling time the program is watched for a while, then ended by SIGTERM.
//   FrameRate WIDTHxHEIGHT SECONDS [--calendar SECONDS] -- PROGRAM [ARGS...]
// --calendar preloads bench's tracer so that time() gives that calendar
// time: the program's seed, and so its picture, is then the same each run.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/DamageWatch.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 5;  // the program's pacing settles first

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 5 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: %s WIDTHxHEIGHT SECONDS [--calendar SECONDS] -- PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[2]);
  const char* calendar = nullptr;
  int command = 3;
  if (std::strcmp(argv[command], "--calendar") == 0) {
    calendar = argv[command + 1];
    command += 2;
  }
  if (command >= argc || std::strcmp(argv[command], "--") != 0 || command + 1 >= argc) {
    std::fprintf(stderr, "no program given\n");
    return 2;
  }
  ++command;

  XvfbServer server;
  XvfbServer::Options options;
  options.width = width;
  options.height = height;
  if (!server.Start(options)) return 1;
  Display* display = XOpenDisplay(server.display().c_str());
  DamageWatch watch;
  if (!display || !watch.Open(display)) {
    std::fprintf(stderr, "no display with the DAMAGE extension\n");
    return 1;
  }

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", server.display().c_str(), 1);
    if (calendar) {
      setenv("LD_PRELOAD", STARTUP_TRACE_LIBRARY, 1);
      setenv("BENCH_CALENDAR_SECONDS", calendar, 1);
    }
    execv(argv[command], argv + command);
    _exit(127);
  }

  const Clock::time_point started = Clock::now();
  Clock::time_point watchStart;
  double cpuStart = 0;
  bool watching = false;
  int frames = 0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (!watching && elapsed >= kSettleSeconds) {
      watching = true;
      watchStart = Clock::now();
      cpuStart = ProcessCpuSeconds(pid);
      frames = 0;
    }
    if (watching && std::chrono::duration<double>(Clock::now() - watchStart).count() >= seconds) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended early\n", argv[command]);
      return 1;
    }
    if (watch.NextFrame(50)) ++frames;
  }
  const double watched = std::chrono::duration<double>(Clock::now() - watchStart).count();
  const double cpu = ProcessCpuSeconds(pid) - cpuStart;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  server.Stop();

  const double fps = frames / watched;
  const double cpuPercent = 100 * cpu / watched;
  std::printf(
      "%s at %dx%d over %.0f s: %.1f frames per second, %.0f%% of one core, %.2f%% per frame per second\n",
      argv[command], width, height, watched, fps, cpuPercent, fps > 0 ? cpuPercent / fps : 0.0);
  return 0;
}
