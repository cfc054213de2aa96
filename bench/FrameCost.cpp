// Where a seed's frame cost goes. For each calendar time (seed = seconds %
// 256) the scene runs on a driven clock at 33 ms a frame, as the program does
// at 30 frames per second, and the frames from 5 s to 25 s of scene time
// (what bench/FrameRate watches) are measured on a window made by the
// program's own code, in four passes over the same frames:
//   1. as the program draws them: processor time of the whole process
//      (llvmpipe rasterises on threads of its own), RenderFrame and the swap;
//   2. the same frames counted: fragments (an occlusion query around
//      RenderFrame), the screen's share that ends up lit (every 10th frame
//      read back), and the wedge count and the layer's sizes;
//   3. with the mirrors off, so one whole, unclipped copy of the layer: its
//      fragments times the copies that the mirrored frame draws are what the
//      clip planes start from;
//   4. with an alpha test that drops the fragments whose alpha is 0, which
//      blending would leave unchanged (the same picture): its fragments and
//      processor time say what drawing them costs;
//   5. scissored to one pixel: the same calls, vertices and clipping, but
//      next to nothing rasterised or cleared, so its processor time is the
//      frame's cost without its fill.
//   FrameCost [WIDTHxHEIGHT] CALENDAR_SECONDS...
// The size is taken only as WIDTHxHEIGHT itself; a calendar time is a whole number.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ProgramWindow.h"
#include "bench/SizeArgument.h"
#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/MirrorPattern.h"
#include "scene/PatternTransition.h"
#include "sprites/SpriteLayer.h"
#include "tests/support/TestClock.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int64_t kFrameMs = 33;
constexpr int64_t kFirstMs = 5000;
constexpr int64_t kLastMs = 25000;
constexpr int kReadBackEvery = 10;

enum class Pass { kTimed, kCounted, kMirrorsOff, kAlphaTested, kScissored };

struct PassResult {
  double cpuMs = 0;               // per frame
  std::vector<double> fragments;  // per frame, passes 2 to 4
  std::vector<int> copies;        // layer copies drawn, per frame
  double litShare = 0;            // of the screen, the frames read back
  int minWedges = 1000, maxWedges = 0;
};

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double LitShare(int width, int height) {
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  size_t lit = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
  return double(lit) / (double(width) * height);
}

PassResult RunPass(ProgramWindow& window, int width, int height, int64_t calendarSeconds, Pass pass) {
  frameClock = FrameClock{};
  patternTransition = PatternTransition{};
  TestCalendar calendar(calendarSeconds);
  TestClock clock;
  clock.Set(0);
  std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(width, height));
  // Nothing in the frame touches the alpha test; blending with an alpha of
  // 0 leaves the pixel as it was, so dropping those fragments keeps the
  // picture.
  if (pass == Pass::kAlphaTested) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
  }
  if (pass == Pass::kScissored) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
  }
  const uint32_t options = pass == Pass::kMirrorsOff ? 0 : kRenderMirrored;
  GLuint query = 0;
  glGenQueries(1, &query);

  PassResult result;
  int frames = 0, readBack = 0;
  double cpuStart = 0;
  for (int64_t ms = kFrameMs; ms <= kLastMs; ms += kFrameMs) {
    clock.Set(ms);
    const bool measured = ms >= kFirstMs;
    if (measured && frames == 0) {
      glFinish();
      cpuStart = ProcessCpuMs();
    }
    const bool counted = measured && pass != Pass::kTimed && pass != Pass::kScissored;
    if (counted) glBeginQuery(GL_SAMPLES_PASSED, query);
    scene->RenderFrame(options);
    if (counted) {
      glEndQuery(GL_SAMPLES_PASSED);
      GLuint samples = 0;
      glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
      result.fragments.push_back(samples);
      const int wedges = scene->currentPattern->wedgeCount;
      result.copies.push_back(2 * ((wedges + 1) / 2));
      result.minWedges = std::min(result.minWedges, wedges);
      result.maxWedges = std::max(result.maxWedges, wedges);
      if (pass == Pass::kCounted && frames % kReadBackEvery == 0) {
        result.litShare += LitShare(width, height);
        ++readBack;
      }
    }
    window.SwapBuffers();
    if (measured) ++frames;
  }
  glFinish();
  result.cpuMs = (ProcessCpuMs() - cpuStart) / frames;
  if (readBack) result.litShare /= readBack;
  glDeleteQueries(1, &query);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_SCISSOR_TEST);
  scene.reset();
  return result;
}

// A calendar time in seconds: a whole number and nothing after it.
bool ParseCalendar(const char* text, int64_t* seconds) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0) return false;
  *seconds = value;
  return true;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / values.size();
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1920, height = 1080;
  int first = 1;
  if (argc > 1 && ParseSizeArgument(argv[1], &width, &height)) first = 2;
  std::vector<int64_t> calendars;
  for (int i = first; i < argc; ++i) {
    int64_t seconds = 0;
    if (!ParseCalendar(argv[i], &seconds)) {
      std::fprintf(stderr, "%s: '%s' is neither WIDTHxHEIGHT (first) nor a calendar time in seconds\n",
                   argv[0], argv[i]);
      calendars.clear();
      break;
    }
    calendars.push_back(seconds);
  }
  if (calendars.empty()) {
    std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT] CALENDAR_SECONDS...\n", argv[0]);
    return 2;
  }
  XvfbServer server;
  XvfbServer::Options options;
  options.width = width;
  options.height = height;
  if (!server.StartAsDisplay(options)) return 1;
  ProgramWindow window;
  if (!window.Open(width, height)) return 1;

  const double screen = double(width) * height;
  std::printf("frames %lld-%lld ms at %lld ms, %dx%d; fragments in screens (%.0f pixels)\n",
              static_cast<long long>(kFirstMs), static_cast<long long>(kLastMs),
              static_cast<long long>(kFrameMs), width, height, screen);
  std::printf("%-5s %-7s %-10s %-6s %9s %9s %7s %8s %9s %9s %10s %10s %12s\n", "seed", "wedges", "base size",
              "sync", "CPU ms", "fragments", "lit", "overdraw", "unclipped", "clip kept", "alpha > 0",
              "CPU, test", "CPU, no fill");
  for (const int64_t calendar : calendars) {
    const PassResult timed = RunPass(window, width, height, calendar, Pass::kTimed);
    const PassResult counted = RunPass(window, width, height, calendar, Pass::kCounted);
    const PassResult whole = RunPass(window, width, height, calendar, Pass::kMirrorsOff);
    const PassResult tested = RunPass(window, width, height, calendar, Pass::kAlphaTested);
    const PassResult scissored = RunPass(window, width, height, calendar, Pass::kScissored);

    // The layer as the program sizes it, read from a fresh scene.
    frameClock = FrameClock{};
    patternTransition = PatternTransition{};
    TestCalendar seedCalendar(calendar);
    TestClock clock;
    std::unique_ptr<KaleidoscopeScene> scene(KaleidoscopeScene::Create(width, height));
    const float baseSize = currentLayer->baseSize;
    const bool synchronized = currentLayer->synchronized;
    scene.reset();

    double unclipped = 0;
    for (size_t f = 0; f < whole.fragments.size() && f < counted.copies.size(); ++f) {
      unclipped += whole.fragments[f] * counted.copies[f];
    }
    unclipped /= std::max<size_t>(1, whole.fragments.size());
    const double fragments = Mean(counted.fragments);
    const double lit = counted.litShare * screen;
    char wedges[16];
    std::snprintf(wedges, sizeof wedges, "%d-%d", counted.minWedges, counted.maxWedges);
    std::printf("%-5lld %-7s %-10.2f %-6s %9.1f %9.2f %6.0f%% %8.1f %9.2f %8.0f%% %9.0f%% %10.1f %12.1f\n",
                static_cast<long long>(calendar % 256), wedges, baseSize, synchronized ? "yes" : "no",
                timed.cpuMs, fragments / screen, 100 * counted.litShare, lit > 0 ? fragments / lit : 0.0,
                unclipped / screen, unclipped > 0 ? 100 * fragments / unclipped : 0.0,
                fragments > 0 ? 100 * Mean(tested.fragments) / fragments : 0.0, tested.cpuMs,
                scissored.cpuMs);
    std::fflush(stdout);
  }
  window.Close();
  return 0;
}
