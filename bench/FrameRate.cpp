// Frames per second and processor use of a running GL program, counted from
// outside in a private Xvfb: frames are the bursts of damage its swaps make
// on the screen, processor time (all its threads) comes from /proc. After a
// settling time the program is watched for a while, then ended by SIGTERM.
//   FrameRate WIDTHxHEIGHT SECONDS [--calendar SECONDS] -- PROGRAM [ARGS...]
// --calendar preloads bench's tracer so that time() gives that calendar
// time: the program's seed, and so its picture, is then the same each run.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 5;  // the program's pacing settles first
// Damage closer together than this is one swap arriving in pieces.
constexpr unsigned long kSameFrameMs = 5;

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');
  if (end == std::string::npos) return -1;
  // After the command name: state is field 3, utime and stime 14 and 15.
  std::vector<std::string> fields;
  size_t at = end + 2;
  while (at < text.size() && fields.size() < 13) {
    const size_t space = text.find(' ', at);
    fields.push_back(text.substr(at, space - at));
    at = space + 1;
  }
  if (fields.size() < 13) return -1;
  return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / sysconf(_SC_CLK_TCK);
}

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
  int damageEvents = 0, damageErrors = 0;
  if (!display || !XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
    std::fprintf(stderr, "no display with the DAMAGE extension\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  XSync(display, False);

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
  bool seen = false;
  unsigned long lastFrame = 0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (!watching && elapsed >= kSettleSeconds) {
      watching = true;
      watchStart = Clock::now();
      cpuStart = CpuSeconds(pid);
      frames = 0;
    }
    if (watching && std::chrono::duration<double>(Clock::now() - watchStart).count() >= seconds) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended early\n", argv[command]);
      return 1;
    }
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 50);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damageEvents + XDamageNotify) continue;
      const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, damage, None, None);
      if (!seen || notice.timestamp - lastFrame >= kSameFrameMs) ++frames;
      seen = true;
      lastFrame = notice.timestamp;
    }
  }
  const double watched = std::chrono::duration<double>(Clock::now() - watchStart).count();
  const double cpu = CpuSeconds(pid) - cpuStart;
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
