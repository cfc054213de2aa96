// The cost of one frame: RenderFrame and the buffer swap on Mesa llvmpipe
// under GLX in a private Xvfb, on a window made by the program's own code
// (so with the pixel format it gets), against a frame that only clears and
// swaps,
// for 10 and 24 wedges with the mirrors on and off. llvmpipe renders on
// threads of its own, so the CPU column is the whole process's CPU time.
//
// After its timed loop each run counts the allocations made on the rendering
// thread inside RenderFrame (or the bare clear): a well-made frame makes none.
//
// A full-screen frame on two monitors (one window over both, a picture on
// each) against one monitor of the same size: two equal ones, whose second
// picture is a copy of the first, and 1920x1080 beside a 1280x1024 primary,
// where both are drawn.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/ProgramWindow.h"
#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"
#include "tests/support/TestClock.h"
#include "tests/support/XvfbServer.h"

namespace {

// Counts malloc, calloc, realloc and operator new on this thread while
// `counting` is set, and apart those called from the program's own code:
// the scene and the layer are linked in statically, the GL libraries are
// shared. The address sanitizer brings its own allocator, so there is
// nothing to count in that build.
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local long programAllocations = 0;
uintptr_t programStart = 0;
uintptr_t programEnd = 0;

// The first object the loader lists is the program itself.
int FindProgramCode(dl_phdr_info* info, size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X)) {
      programStart = info->dlpi_addr + segment.p_vaddr;
      programEnd = programStart + segment.p_memsz;
    }
  }
  return 1;
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
namespace {

void Count(void* caller) {
  if (!counting) return;
  ++allocations;
  const uintptr_t address = reinterpret_cast<uintptr_t>(caller);
  if (address >= programStart && address < programEnd) ++programAllocations;
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

__attribute__((noinline)) void* malloc(size_t size) noexcept {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
__attribute__((noinline)) void* calloc(size_t count, size_t size) noexcept {
  Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
__attribute__((noinline)) void* realloc(void* block, size_t size) noexcept {
  Count(__builtin_return_address(0));
  return __libc_realloc(block, size);
}
}

// Replaced so that a `new` in the program counts as the program's; the
// library's own operator new would be the caller of malloc instead. None of
// the hooks may be inlined, or the caller seen would be the wrong one.
__attribute__((noinline)) void* operator new(size_t size) {
  Count(__builtin_return_address(0));
  if (void* block = __libc_malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](size_t size) {
  Count(__builtin_return_address(0));
  if (void* block = __libc_malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
#endif

namespace {

// Every run draws the same frames: a driven clock at 33 ms a frame, 300 of
// them, the first 10 s of the scene from its creation, so the sizes and the
// configurations see the same sprites whatever the machine's speed.
constexpr int kTimedFrames = 300;
constexpr int64_t kFrameMs = 33;
constexpr int kCountedFrames = 100;

// The pattern index of a wedge count: 10 wedges is 0, 24 is 7.
int PatternFor(int wedges) { return (wedges - 10) / 2; }

struct FrameSetup {
  ProgramWindow window;
  TestClock clock;
  TestCalendar calendar{1000};
  std::unique_ptr<KaleidoscopeScene> scene;
  int pattern = 0;

  bool Open(int width, int height, int wedges, const std::vector<PictureRect>& places = {}) {
    if (!window.Open(width, height)) return false;
    frameClock = FrameClock{};
    patternTransition = PatternTransition{};
    clock.Set(0);
    scene.reset(KaleidoscopeScene::Create(width, height));
    scene->SetPictures(places.data(), static_cast<int>(places.size()));
    pattern = PatternFor(wedges);
    scene->SelectPattern(pattern, false);
    return true;
  }

  // The layer's drift may start a pattern change; the measurement keeps
  // the wedge count it was asked for.
  void Render(uint32_t options) {
    clock.Advance(kFrameMs);
    if (patternTransition.active || scene->currentPatternIndex != pattern) {
      patternTransition.active = false;
      scene->SelectPattern(pattern, false);
    }
    scene->RenderFrame(options);
  }

  ~FrameSetup() {
    scene.reset();
    window.Close();
  }
};

// Counts the allocations of kCountedFrames calls of `frame`; the swap after
// each is left out.
template <typename Step>
void CountAllocations(benchmark::State& state, ProgramWindow& window, Step frame) {
  allocations = 0;
  programAllocations = 0;
  for (int i = 0; i < kCountedFrames; ++i) {
    counting = true;
    frame();
    counting = false;
    window.SwapBuffers();
  }
#if defined(__SANITIZE_ADDRESS__)
  state.counters["allocs/frame"] = -1;
  state.counters["ours/frame"] = -1;
#else
  state.counters["allocs/frame"] = static_cast<double>(allocations) / kCountedFrames;
  state.counters["ours/frame"] = static_cast<double>(programAllocations) / kCountedFrames;
#endif
}

// The timed frames, RenderFrame and the swap, then the allocations.
void TimeFrames(benchmark::State& state, FrameSetup& setup, uint32_t options) {
  for (auto _ : state) {
    setup.Render(options);
    setup.window.SwapBuffers();
  }
  CountAllocations(state, setup.window, [&] { setup.Render(options); });
}

// Arguments: width, height, wedges, mirrors (1 on, 0 off).
void BM_RenderFrame(benchmark::State& state) {
  FrameSetup setup;
  if (!setup.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2)))) {
    state.SkipWithError("no GLX window");
    return;
  }
  TimeFrames(state, setup, state.range(3) ? kRenderMirrored : 0);
}

// The reference: a frame that only clears colour and depth and swaps.
void BM_ClearAndSwap(benchmark::State& state) {
  FrameSetup setup;
  if (!setup.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 10)) {
    state.SkipWithError("no GLX window");
    return;
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setup.window.SwapBuffers();
  }
  CountAllocations(state, setup.window, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
  // What the program's pixel format gave.
  GLint depthBits = 0, stencilBits = 0, alphaBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  state.counters["depth bits"] = depthBits;
  state.counters["stencil bits"] = stencilBits;
  state.counters["alpha bits"] = alphaBits;
}

// The monitor layouts of BM_MonitorsFrame: the window's size and the
// places, the primary first.
struct MonitorLayout {
  int width;
  int height;
  std::vector<PictureRect> places;
};
const MonitorLayout kMonitorLayouts[] = {
    {1920, 1080, {}},
    {3840, 1080, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
    {3200, 1080, {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}}},
};

// Arguments: layout (0 one 1920x1080 monitor, 1 two of them, 2 1920x1080 and
// a 1280x1024 primary), wedges, mirrors.
void BM_MonitorsFrame(benchmark::State& state) {
  const MonitorLayout& layout = kMonitorLayouts[state.range(0)];
  FrameSetup setup;
  if (!setup.Open(layout.width, layout.height, static_cast<int>(state.range(1)), layout.places)) {
    state.SkipWithError("no GLX window");
    return;
  }
  TimeFrames(state, setup, state.range(2) ? kRenderMirrored : 0);
}

void FrameSizes(benchmark::internal::Benchmark* b) {
  for (const auto& size : {std::pair<int, int>{1024, 768}, std::pair<int, int>{1920, 1080}}) {
    for (int wedges : {10, 24}) {
      for (int mirrors : {1, 0}) b->Args({size.first, size.second, wedges, mirrors});
    }
  }
}

BENCHMARK(BM_ClearAndSwap)
    ->Args({1024, 768})
    ->Args({1920, 1080})
    ->Iterations(kTimedFrames)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorsFrame)
    ->ArgsProduct({{0, 1, 2}, {10, 24}, {1}})
    ->Iterations(kTimedFrames)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)
    ->Apply(FrameSizes)
    ->Iterations(kTimedFrames)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  dl_iterate_phdr(FindProgramCode, nullptr);
  benchmark::Initialize(&argc, argv);
  XvfbServer server;
  XvfbServer::Options options;
  // Wide enough for two 1920x1080 monitors side by side.
  options.width = 3840;
  options.height = 1080;
  if (!server.StartAsDisplay(options)) {
    std::fprintf(stderr, "cannot start Xvfb for the benchmark\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  server.Stop();
  return 0;
}
