// Start-up of the real program beside a bare GLX window, in one private
// Xvfb: each run starts the program with bench's preloaded tracer, which
// notes when the calls that end each phase return and ends the program at
// its first buffer swap; the process's processor time and peak memory come
// from wait4. Runs of the two alternate.
//   StartupFigures [RUNS] [WIDTHxHEIGHT] [PROGRAM]
// PROGRAM, by default the program of this build, lets an older build be
// measured beside the same baseline.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/SizeArgument.h"
#include "tests/support/XvfbServer.h"

namespace {

struct Run {
  std::map<std::string, double> ms;      // milestone -> ms after the start
  std::map<std::string, double> peakAt;  // milestone -> peak memory so far, MiB
  double cpuMs = 0;
  double peakMiB = 0;  // of the whole run
};

long long MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

bool RunOnce(const char* program, const char* argument, const std::string& display, Run* run) {
  const std::string notes = "/tmp/startup-trace-" + std::to_string(getpid()) + ".txt";
  std::remove(notes.c_str());
  const long long start = MonotonicNs();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LD_PRELOAD", STARTUP_TRACE_LIBRARY, 1);
    setenv("STARTUP_TRACE_T0", std::to_string(start).c_str(), 1);
    setenv("STARTUP_TRACE_FILE", notes.c_str(), 1);
    setenv("BENCH_CALENDAR_SECONDS", "1000", 1);
    execl(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  const long long deadline = MonotonicNs() + 30000000000LL;
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (MonotonicNs() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      std::fprintf(stderr, "%s: no first frame within 30 s\n", program);
      return false;
    }
    usleep(500);
  }
  std::ifstream in(notes);
  std::string name;
  long long ns = 0;
  long peakKiB = 0;
  while (in >> name >> ns >> peakKiB) {
    run->ms[name] = ns / 1e6;
    run->peakAt[name] = peakKiB / 1024.0;
  }
  std::remove(notes.c_str());
  if (!run->ms.count("swapped")) {
    std::fprintf(stderr, "%s: ended without a frame (status %d)\n", program, status);
    return false;
  }
  run->cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run->peakMiB = usage.ru_maxrss / 1024.0;
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A phase runs from the end of one milestone to the next; a milestone the
// program never reaches (the baseline decodes nothing) makes it empty.
struct Phase {
  const char* name;
  const char* from;
  const char* to;
};

const Phase kPhases[] = {
    {"exec and libraries", "", "loaded"},
    {"connection", "loaded", "connected"},
    {"visual, window and context", "connected", "context-current"},
    {"window shown, scene begun", "context-current", "decode-start"},
    {"atlas decode (colour + mask)", "decode-start", "upload1-call"},
    {"atlas upload", "upload1-call", "upload1-done"},
    {"logo decode", "upload1-done", "upload2-call"},
    {"logo upload", "upload2-call", "upload2-done"},
    {"first frame and swap", "upload2-done", "swapped"},
};

double PhaseMs(const Run& run, const Phase& phase) {
  auto at = [&](const char* name) -> double {
    if (!*name) return 0;
    auto found = run.ms.find(name);
    return found == run.ms.end() ? -1 : found->second;
  };
  double from = at(phase.from), to = at(phase.to);
  // The baselines go from their context to their one upload or their frame.
  if (to < 0 && std::string(phase.to) == "decode-start")
    to = at("upload1-call") >= 0 ? at("upload1-call") : at("swap-call");
  if (std::string(phase.from) == "upload1-call" && at("decode-start") < 0) return 0;
  if (from < 0 && std::string(phase.from) == "upload2-done")
    from = at("upload1-done") >= 0 ? at("upload1-done") : at("swap-call");
  if (from < 0 || to < 0) return 0;
  return to - from;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  int width = 1920, height = 1080;
  if (argc > 2 && !ParseSizeArgument(argv[2], &width, &height)) {
    std::fprintf(stderr, "usage: %s [RUNS] [WIDTHxHEIGHT] [PROGRAM]\n", argv[0]);
    return 2;
  }
  XvfbServer server;
  XvfbServer::Options options;
  options.width = width;
  options.height = height;
  if (!server.Start(options)) return 1;

  // The baseline, the baseline with one textured quad, the program.
  const char* programs[] = {BARE_GLX_WINDOW, BARE_GLX_WINDOW, argc > 3 ? argv[3] : ZINTARA_PROGRAM};
  const char* arguments[] = {nullptr, "quad", nullptr};
  std::vector<Run> results[3];
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int which = (k + i) % 3;  // each takes each place in turn
      Run run;
      if (!RunOnce(programs[which], arguments[which], server.display(), &run)) return 1;
      results[which].push_back(run);
    }
  }

  std::printf("%dx%d, medians of %d runs each, ms after the start (CLOCK_MONOTONIC before fork)\n\n", width,
              height, runs);
  std::printf("| phase | bare GLX window | bare window, one textured quad | zintara |\n|---|---|---|---|\n");
  for (const Phase& phase : kPhases) {
    std::vector<double> values[3];
    for (int k = 0; k < 3; ++k)
      for (const Run& run : results[k]) values[k].push_back(PhaseMs(run, phase));
    std::printf("| %s | %.1f | %.1f | %.1f |\n", phase.name, Median(values[0]), Median(values[1]),
                Median(values[2]));
  }
  std::vector<double> total[3], cpu[3], peak[3];
  for (int k = 0; k < 3; ++k) {
    for (const Run& run : results[k]) {
      total[k].push_back(run.ms.at("swapped"));
      cpu[k].push_back(run.cpuMs);
      peak[k].push_back(run.peakMiB);
    }
  }
  std::printf("| **start to first swap** | **%.1f** | **%.1f** | **%.1f** |\n", Median(total[0]),
              Median(total[1]), Median(total[2]));
  std::printf("| processor time | %.1f | %.1f | %.1f |\n", Median(cpu[0]), Median(cpu[1]), Median(cpu[2]));
  std::printf("| peak resident memory (MiB) | %.1f | %.1f | %.1f |\n", Median(peak[0]), Median(peak[1]),
              Median(peak[2]));
  std::printf("\n| milestone | bare GLX window: ms, peak MiB | zintara: ms, peak MiB |\n|---|---|---|\n");
  std::map<double, std::string> order;
  for (const auto& note : results[2].front().ms) order[note.second] = note.first;
  for (const auto& note : results[0].front().ms)
    if (!results[2].front().ms.count(note.first)) order[note.second] = note.first;
  for (const auto& entry : order) {
    char cells[2][48];
    for (int k = 0; k < 2; ++k) {
      std::vector<double> ms, peak;
      for (const Run& run : results[k * 2]) {
        if (!run.ms.count(entry.second)) continue;
        ms.push_back(run.ms.at(entry.second));
        peak.push_back(run.peakAt.at(entry.second));
      }
      if (ms.empty())
        std::snprintf(cells[k], sizeof cells[k], "-");
      else
        std::snprintf(cells[k], sizeof cells[k], "%.1f, %.1f", Median(ms), Median(peak));
    }
    std::printf("| %s | %s | %s |\n", entry.second.c_str(), cells[0], cells[1]);
  }
  std::printf(
      "\nstart to first swap, range: bare %.1f-%.1f, zintara %.1f-%.1f ms; gap of medians %.1f ms, "
      "%.1f MiB\n",
      *std::min_element(total[0].begin(), total[0].end()),
      *std::max_element(total[0].begin(), total[0].end()),
      *std::min_element(total[2].begin(), total[2].end()),
      *std::max_element(total[2].begin(), total[2].end()), Median(total[2]) - Median(total[0]),
      Median(peak[2]) - Median(peak[0]));
  server.Stop();
  return 0;
}
