// One snapshot of a 1920x1080 frame against libpng alone writing the same
// pixels with the same settings: what the snapshot adds is the read-back,
// the row array and the file handling.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

KaleidoscopeScene* scene = nullptr;
std::vector<uint8_t> framePixels;  // bottom row first, as read back

// Smooth gradients with grain: compresses about as well as a photographic
// frame does, unlike a flat colour or pure noise.
std::vector<uint8_t> PhotoLikePixels() {
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  uint32_t state = 12345;
  size_t at = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      state = state * 214013u + 2531011u;
      const int grain = int((state >> 16) & 15) - 8;
      const int base[3] = {x * 255 / kWidth, y * 255 / kHeight, ((x + y) / 8) & 255};
      for (int c = 0; c < 3; ++c) {
        const int v = base[c] + grain;
        rgb[at++] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  }
  return rgb;
}

void DrawFrame(const std::vector<uint8_t>& rgb) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1, -1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glDrawPixels(kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glFinish();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

// libpng with the snapshot's settings and nothing around it.
bool EncodeWithLibpng(const char* path, const std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_set_write_fn(png, file, nullptr, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  char titleKey[] = "Title", title[] = "snap_1920_x_1080_1.png", authorKey[] = "Author",
       author[] = "Orvandel", descriptionKey[] = "Description", description[] = "Kaleidoscope Snapshot";
  png_text texts[3] = {};
  texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[0].key = titleKey;
  texts[0].text = title;
  texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[1].key = authorKey;
  texts[1].text = author;
  texts[2].compression = PNG_TEXT_COMPRESSION_zTXt;
  texts[2].key = descriptionKey;
  texts[2].text = description;
  png_set_text(png, info, texts, 3);
  png_write_info(png, info);
  for (int i = 0; i < kHeight; ++i) {
    rows[i] = const_cast<uint8_t*>(&pixels[size_t(kHeight - 1 - i) * kWidth * 3]);
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The pixels both sides write, bottom row first: a photographic stand-in, and
// a real frame of the scene with its sprites, rendered once so that every
// repetition writes the same picture.
std::vector<uint8_t> ReadFrame() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::vector<uint8_t> SceneFramePixels() {
  scene->RenderFrame(kRenderMirrored);
  glFinish();
  return ReadFrame();
}

struct Content {
  const char* name;
  std::vector<uint8_t> (*make)();
};
const Content kContents[] = {{"photo_like", PhotoLikePixels}, {"scene_frame", SceneFramePixels}};
std::vector<uint8_t> contentPixels[2];
int drawnContent = -1;

// Puts the content into the back buffer, where the snapshot reads it, unless
// it is there already.
void ShowContent(int index) {
  if (drawnContent == index) return;
  DrawFrame(contentPixels[index]);
  framePixels = ReadFrame();
  drawnContent = index;
}

// The name SaveSnapshot gave its last file: the counter holds its number.
std::string LastSnapshotName() {
  return "snap_" + std::to_string(kWidth) + "_x_" + std::to_string(kHeight) + "_" +
         std::to_string(snapshotCounter) + ".png";
}

// Each file written is measured and removed outside the timing, so every
// repetition finds its name free and writes one file, as a first snapshot
// does.
void BM_SaveSnapshot(benchmark::State& state, int content) {
  ShowContent(content);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    SaveSnapshot(scene);
    state.PauseTiming();
    const std::string name = LastSnapshotName();
    std::error_code error;
    bytes = std::filesystem::file_size(name, error);
    const bool written = !error;
    std::filesystem::remove(name, error);
    state.ResumeTiming();
    if (!written) {
      state.SkipWithError(("no snapshot written as " + name).c_str());
      break;
    }
  }
  state.counters["file_bytes"] = double(bytes);
}

// The part of the snapshot that libpng alone doesn't do: a fresh buffer and
// the read-back into it.
void BM_ReadBack(benchmark::State& state, int content) {
  ShowContent(content);
  for (auto _ : state) {
    void* pixels = std::malloc(size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
}

void BM_LibpngAlone(benchmark::State& state, int content) {
  ShowContent(content);
  std::vector<png_bytep> rows(kHeight);
  for (auto _ : state) {
    if (!EncodeWithLibpng("libpng_alone.png", framePixels, rows)) state.SkipWithError("libpng failed");
  }
}

// The console report, then for each content the ratio of the two median
// times (of the single run's time without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration && !run.run_name.repetitions.empty()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Content& content : kContents) {
      const double snapshot = times_[std::string("SaveSnapshot/") + content.name];
      const double alone = times_[std::string("LibpngAlone/") + content.name];
      if (snapshot > 0 && alone > 0) {
        std::printf("%s: snapshot / libpng alone = %.3f\n", content.name, snapshot / alone);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  XvfbServer server;
  XvfbServer::Options options;
  options.width = kWidth;
  options.height = kHeight;
  if (!server.StartAsDisplay(options)) return 1;
  GlTestWindow window;
  if (!window.Open(kWidth, kHeight)) return 1;

  const std::filesystem::path previous = std::filesystem::current_path();
  char pattern[] = "/tmp/zintara-snapbench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::filesystem::current_path(pattern);

  scene = KaleidoscopeScene::Create(kWidth, kHeight);
  for (int i = 0; i < 2; ++i) contentPixels[i] = kContents[i].make();
  for (int i = 0; i < 2; ++i) {
    const std::string name = kContents[i].name;
    benchmark::RegisterBenchmark(("SaveSnapshot/" + name).c_str(), BM_SaveSnapshot, i)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("ReadBack/" + name).c_str(), BM_ReadBack, i)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LibpngAlone/" + name).c_str(), BM_LibpngAlone, i)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  delete scene;
  window.Close();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
  return 0;
}
