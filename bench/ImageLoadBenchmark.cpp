// Loading the shipped pictures: the atlas (colour and mask merged into one
// RGBA buffer) and the logo, through our decoding run alone, through the
// whole loader with its upload to Mesa llvmpipe, and, for comparison, the same
// streams decoded by plain libjpeg from memory into a buffer of their own.
//
// After its timed loop each run makes one more load and reports the peak of
// heap bytes live during it, counted from the load's start: the pixel buffer
// plus the library's own working memory (and the texture's copy for a load).
//
// Interleaved/...: plain libjpeg and our decode of the same picture in every
// iteration, each timed on its own, the order swapped from one iteration to
// the next, so that both meet the same load and their ratio holds on a busy
// machine, where their times, measured one benchmark after the other, do not.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "images/JpegLibrary.h"
#include "images/PixelBuffer.h"
#include "images/ResourceBlock.h"
#include "images/TextureDecoding.h"
#include "images/TextureLoaders.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/XvfbServer.h"

namespace {

// Heap bytes of this thread while `counting` is set. The address sanitizer
// brings its own allocator, so there is nothing to count in that build.
thread_local bool counting = false;
thread_local long long liveBytes = 0;
thread_local long long peakBytes = 0;

void Count(long long bytes) {
  if (!counting) return;
  liveBytes += bytes;
  if (liveBytes > peakBytes) peakBytes = liveBytes;
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) noexcept {
  void* block = __libc_malloc(size);
  Count(static_cast<long long>(malloc_usable_size(block)));
  return block;
}
void* calloc(size_t count, size_t size) noexcept {
  void* block = __libc_calloc(count, size);
  Count(static_cast<long long>(malloc_usable_size(block)));
  return block;
}
void* realloc(void* block, size_t size) noexcept {
  Count(-static_cast<long long>(malloc_usable_size(block)));
  void* moved = __libc_realloc(block, size);
  Count(static_cast<long long>(malloc_usable_size(moved)));
  return moved;
}
void free(void* block) noexcept {
  Count(-static_cast<long long>(malloc_usable_size(block)));
  __libc_free(block);
}
}
#endif

namespace {

// Plain libjpeg: the stream from memory into a buffer of its own.
void PlainDecode(const char* name) {
  ResourceBlock* block = OpenResourceBlock(name);
  jpeg_decompress_struct decompressor;
  jpeg_error_mgr errors;
  decompressor.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, block->data, block->size);
  jpeg_read_header(&decompressor, TRUE);
  jpeg_start_decompress(&decompressor);
  const size_t rowLength = static_cast<size_t>(decompressor.output_width) * decompressor.output_components;
  auto* pixels = static_cast<unsigned char*>(std::malloc(rowLength * decompressor.output_height));
  while (decompressor.output_scanline < decompressor.output_height) {
    JSAMPROW row = pixels + decompressor.output_scanline * rowLength;
    jpeg_read_scanlines(&decompressor, &row, 1);
  }
  jpeg_finish_decompress(&decompressor);
  jpeg_destroy_decompress(&decompressor);
  benchmark::DoNotOptimize(pixels);
  std::free(pixels);
  ReleaseResourceBlock(block);
}

void PlainAtlas() {
  PlainDecode("JPEG_ZINTARA_RGB");
  PlainDecode("JPEG_ZINTARA_MASK");
}
void PlainLogo() { PlainDecode("LOGO_MASK"); }

void DecodeAtlas() {
  TextureImage image = {};
  if (!DecodeColorWithMask(image, "JPEG_ZINTARA_RGB", "JPEG_ZINTARA_MASK")) std::abort();
  ReleasePixels(image);
}
void DecodeLogo() {
  TextureImage image = {};
  if (!DecodeAlphaImage(image, "LOGO_MASK")) std::abort();
  ReleasePixels(image);
}

void LoadAtlas() {
  TextureImage image = {};
  if (!LoadColorWithMask(image, "JPEG_ZINTARA_RGB", "JPEG_ZINTARA_MASK")) std::abort();
  glDeleteTextures(1, &image.glName);
}
void LoadLogo() {
  TextureImage image = {};
  if (!LoadAlphaImage(image, "LOGO_MASK")) std::abort();
  glDeleteTextures(1, &image.glName);
}

void Run(benchmark::State& state, void (*load)()) {
  for (auto _ : state) load();
  liveBytes = 0;
  peakBytes = 0;
  counting = true;
  load();
  counting = false;
  state.counters["peak_heap_bytes"] = static_cast<double>(peakBytes);
}

struct Clocks {
  double wall;
  double cpu;  // this thread's: the decoding runs on it alone
};

Clocks Now() {
  timespec wall{}, cpu{};
  clock_gettime(CLOCK_MONOTONIC, &wall);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return {wall.tv_sec + wall.tv_nsec * 1e-9, cpu.tv_sec + cpu.tv_nsec * 1e-9};
}

void Interleaved(benchmark::State& state, void (*plain)(), void (*ours)()) {
  Clocks plainTotal = {0, 0}, oursTotal = {0, 0};
  bool plainFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool plainTurn = (turn == 0) == plainFirst;
      const Clocks start = Now();
      (plainTurn ? plain : ours)();
      const Clocks end = Now();
      Clocks& total = plainTurn ? plainTotal : oursTotal;
      total.wall += end.wall - start.wall;
      total.cpu += end.cpu - start.cpu;
    }
    plainFirst = !plainFirst;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plainTotal.wall * 1e3 / iterations;
  state.counters["decode_ms"] = oursTotal.wall * 1e3 / iterations;
  state.counters["decode_per_plain"] = oursTotal.wall / plainTotal.wall;
  state.counters["decode_per_plain_cpu"] = oursTotal.cpu / plainTotal.cpu;
}

}  // namespace

BENCHMARK_CAPTURE(Interleaved, Atlas, PlainAtlas, DecodeAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Interleaved, Logo, PlainLogo, DecodeLogo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Run, PlainAtlas, PlainAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, DecodeAtlas, DecodeAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, LoadAtlas, LoadAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, PlainLogo, PlainLogo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Run, DecodeLogo, DecodeLogo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Run, LoadLogo, LoadLogo)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  XvfbServer server;
  if (!server.StartAsDisplay(XvfbServer::Options())) {
    std::fprintf(stderr, "cannot start Xvfb for the benchmark\n");
    return 1;
  }
  GlTestWindow window;
  if (!window.Open(64, 64)) {
    std::fprintf(stderr, "cannot open a GL window for the benchmark\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
