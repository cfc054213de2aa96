// How long F1 back to full screen and Escape take with the session's idle
// service answering and with one that takes Inhibit and never answers: the
// real program in a private Xvfb, with a session bus and the tests' stand-in
// of the service on it. Not a test: it prints figures.
//
//   IdleServiceFigures [RUNS [PROGRAM]]
//
// PROGRAM: another build of the program to measure (an older one, say).
//
// F1: from the key's press (sent and synced) to the MapNotify of the new
// full-screen window, seen on the root. Escape: from the press to the
// process's end (a zombie in /proc), polled each 0.2 ms.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/BusFixtures.h"
#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the MapNotify of a window other than `old` among the root's
// children and names it; None after 30 s.
Window WaitForMapOfAnother(Display* display, Window old) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.window != old) return event.xmap.window;
    }
    pollfd source = {ConnectionNumber(display), POLLIN, 0};
    poll(&source, 1, 10);
  }
  return None;
}

bool Ended(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* stat = std::fopen(path.c_str(), "r");
  if (!stat) return true;
  char state = 0;
  const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
  std::fclose(stat);
  return read == 1 && (state == 'Z' || state == 'X');
}

struct Run {
  double f1Ms;
  double escapeMs;
};

bool MeasureOnce(const char* mode, const std::string& programPath, Run* run) {
  ProgramUnderTest program;
  Child bus;
  Child service;
  ProgramUnderTest::Options options;
  options.program = programPath;
  if (!program.StartServer(options)) return false;
  std::string address;
  if (!StartSessionBus(bus, &address)) return false;
  const std::string log = program.workingDirectory() + "/idle-service.log";
  if (!StartIdleService(service, ZINTARA_IDLE_SERVICE, address, log, mode)) return false;
  if (!program.StartProgram({}, {"DBUS_SESSION_BUS_ADDRESS=" + address})) return false;
  const Window full = program.WaitForWindow(kProgramWindowTimeoutMs);
  if (full == None) return false;
  if (!WaitUntil(kBusTimeoutMs, [&] { return Count(ReadLog(log), "inhibit") >= 1; })) return false;

  program.PressKey(XK_F1);
  const Window windowed = program.WaitForWindow(kProgramWindowTimeoutMs, {full});
  if (windowed == None) return false;
  Display* display = program.display();
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  const Clock::time_point f1 = Clock::now();
  program.PressKey(XK_F1);
  const Window mapped = WaitForMapOfAnother(display, windowed);
  run->f1Ms = MsSince(f1);
  // The window mapped is the program's new full-screen one.
  if (mapped == None || program.WaitForWindow(kProgramWindowTimeoutMs, {full, windowed}) != mapped) {
    std::fprintf(stderr, "F1 mapped another window than the program's full-screen one\n");
    return false;
  }

  const Clock::time_point escape = Clock::now();
  program.PressKey(XK_Escape);
  while (!Ended(program.pid()) && MsSince(escape) < 30000) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  run->escapeMs = MsSince(escape);
  return program.WaitForExit(kProgramReactionTimeoutMs) && program.exitCode() == 0;
}

void Report(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("  %-7s median %6.1f ms, range %.1f-%.1f ms\n", what, values[values.size() / 2], values.front(),
              values.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  const std::string programPath = argc > 2 ? argv[2] : "";
  const struct {
    const char* name;
    const char* mode;
  } services[] = {{"answering service", nullptr},
                  {"silent service (Inhibit never answered)", "silent"},
                  {"service silent on UnInhibit", "silent-uninhibit"}};
  for (const auto& service : services) {
    std::vector<double> f1;
    std::vector<double> escape;
    for (int i = 0; i < runs; ++i) {
      Run run = {};
      if (!MeasureOnce(service.mode, programPath, &run)) {
        std::fprintf(stderr, "run %d with the %s failed\n", i + 1, service.name);
        return 1;
      }
      f1.push_back(run.f1Ms);
      escape.push_back(run.escapeMs);
    }
    std::printf("%s, %d runs:\n", service.name, runs);
    Report("F1", f1);
    Report("Escape", escape);
  }
  return 0;
}
