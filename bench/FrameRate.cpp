// Frames per second and processor use of a running GL program, counted from
// outside in a private Xvfb: frames are the bursts of damage its swaps make
// on the screen, processor time (all its threads) comes from /proc. After a
// settling time the program is watched for a while, then ended by SIGTERM.
//   FrameRate WIDTHxHEIGHT SECONDS [--calendar SECONDS[,SECONDS...] | --runs N]
//             -- PROGRAM [ARGS...]
// --calendar preloads bench's tracer so that time() gives that calendar
// time: the program's seed (the calendar modulo 256), and so its picture, is
// then the same each run. With several calendar times, or several runs of a
// program that picks its own picture, each run gets a line and the whole a
// distribution (minimum, median, maximum) with its dearest run named.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/SizeArgument.h"
#include "tests/support/DamageWatch.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 5;  // the program's pacing settles first

struct Figures {
  std::string name;  // "seed 232 (calendar 1000)", or "run 3"
  double fps = 0;
  double cpuPercent = 0;  // one core = 100
  double CostPerFrame() const { return fps > 0 ? cpuPercent / fps : 0.0; }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One run of the program on `display`: settles, then counts frames and
// processor time for `seconds`. False when the program ends by itself.
bool MeasureRun(const std::string& display, DamageWatch& watch, double seconds, const char* calendar,
                char** command, Figures& out) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    if (calendar) {
      setenv("LD_PRELOAD", STARTUP_TRACE_LIBRARY, 1);
      setenv("BENCH_CALENDAR_SECONDS", calendar, 1);
    }
    execv(command[0], command);
    _exit(127);
  }

  const Clock::time_point started = Clock::now();
  Clock::time_point watchStart;
  double cpuStart = 0;
  bool watching = false;
  int frames = 0;
  for (;;) {
    if (!watching && Seconds(Clock::now() - started) >= kSettleSeconds) {
      watching = true;
      watchStart = Clock::now();
      cpuStart = ProcessCpuSeconds(pid);
      frames = 0;
    }
    if (watching && Seconds(Clock::now() - watchStart) >= seconds) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended early\n", command[0]);
      return false;
    }
    if (watch.NextFrame(50)) ++frames;
  }
  const double watched = Seconds(Clock::now() - watchStart);
  const double cpu = ProcessCpuSeconds(pid) - cpuStart;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  out.fps = frames / watched;
  out.cpuPercent = 100 * cpu / watched;
  return true;
}

void PrintRun(const Figures& run) {
  std::printf("  %-26s %5.1f frames per second, %4.0f%% of one core, %5.2f%% per frame per second\n",
              run.name.c_str(), run.fps, run.cpuPercent, run.CostPerFrame());
}

// Minimum, median (the mean of the middle two for an even count) and maximum.
void PrintSpread(const char* what, std::vector<double> values, const char* format) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  std::printf("  %-26s min ", what);
  std::printf(format, values.front());
  std::printf(", median ");
  std::printf(format, median);
  std::printf(", max ");
  std::printf(format, values.back());
  std::printf("\n");
}

void PrintDistribution(const std::vector<Figures>& runs) {
  std::vector<double> fps, cpu, cost;
  for (const Figures& run : runs) {
    fps.push_back(run.fps);
    cpu.push_back(run.cpuPercent);
    cost.push_back(run.CostPerFrame());
  }
  std::printf("over %zu runs:\n", runs.size());
  PrintSpread("frames per second", fps, "%.1f");
  PrintSpread("% of one core", cpu, "%.0f");
  PrintSpread("% per frame per second", cost, "%.2f");
  const auto dearest = std::max_element(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) {
    return a.CostPerFrame() < b.CostPerFrame();
  });
  const auto cheapest = std::min_element(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) {
    return a.CostPerFrame() < b.CostPerFrame();
  });
  std::printf("  dearest: %s, %.2f%% per frame per second; cheapest: %s, %.2f%%\n", dearest->name.c_str(),
              dearest->CostPerFrame(), cheapest->name.c_str(), cheapest->CostPerFrame());
}

std::vector<std::string> SplitCommas(const char* list) {
  std::vector<std::string> items;
  std::string item;
  for (const char* c = list;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!item.empty()) items.push_back(item);
      item.clear();
      if (*c == '\0') break;
    } else {
      item += *c;
    }
  }
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  const char* usage =
      "usage: %s WIDTHxHEIGHT SECONDS [--calendar SECONDS[,SECONDS...] | --runs N] -- PROGRAM [ARGS...]\n";
  if (argc < 5 || !ParseSizeArgument(argv[1], &width, &height)) {
    std::fprintf(stderr, usage, argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[2]);
  std::vector<std::string> calendars;
  int runs = 1;
  int command = 3;
  if (std::strcmp(argv[command], "--calendar") == 0 && command + 1 < argc) {
    calendars = SplitCommas(argv[command + 1]);
    command += 2;
  } else if (std::strcmp(argv[command], "--runs") == 0 && command + 1 < argc) {
    runs = std::atoi(argv[command + 1]);
    command += 2;
  }
  if (command >= argc || std::strcmp(argv[command], "--") != 0 || command + 1 >= argc || runs < 1) {
    std::fprintf(stderr, usage, argv[0]);
    return 2;
  }
  ++command;
  if (!calendars.empty()) runs = static_cast<int>(calendars.size());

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

  std::printf("%s at %dx%d, %.0f s a run after %.0f s of settling:\n", argv[command], width, height, seconds,
              kSettleSeconds);
  std::fflush(stdout);
  std::vector<Figures> measured;
  for (int i = 0; i < runs; ++i) {
    Figures run;
    const char* calendar = calendars.empty() ? nullptr : calendars[i].c_str();
    if (calendar) {
      run.name = "seed " + std::to_string(std::atoll(calendar) % 256) + " (calendar " + calendar + ")";
    } else {
      run.name = "run " + std::to_string(i + 1);
    }
    if (!MeasureRun(server.display(), watch, seconds, calendar, argv + command, run)) return 1;
    PrintRun(run);
    std::fflush(stdout);
    measured.push_back(run);
  }
  if (measured.size() > 1) PrintDistribution(measured);
  XCloseDisplay(display);
  server.Stop();
  return 0;
}
