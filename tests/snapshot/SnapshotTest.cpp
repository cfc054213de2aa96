#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/snapshot/PngInspect.h"
#include "tests/snapshot/TempWorkingDirectory.h"
#include "tests/support/Bytes.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/GlTestWindow.h"

namespace {

constexpr int kBandRows = 3;
constexpr int kStripColumns = 5;

// Blue everywhere, a green strip down the left edge and a red band along the
// top: every row and column mistake in the file changes some pixel.
void DrawBands(int width, int height) {
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kStripColumns, height);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(0, height - kBandRows, width, kBandRows);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> ExpectedBands(int width, int height) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool band = y < kBandRows, strip = x < kStripColumns;
      rgb.push_back(band ? 255 : 0);
      rgb.push_back(!band && strip ? 255 : 0);
      rgb.push_back(!band && !strip ? 255 : 0);
    }
  }
  return rgb;
}

// Incompressible pixels over the whole viewport, so the file is large.
void DrawNoise(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  std::mt19937 generator(7);
  for (uint8_t& byte : rgb) byte = static_cast<uint8_t>(generator());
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
  glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

// Where the first difference lies, or "" when the pictures agree.
std::string FirstDifference(const DecodedPng& png, const std::vector<uint8_t>& expected) {
  if (png.rgb.size() != expected.size()) return "size differs";
  for (size_t i = 0; i < expected.size(); ++i) {
    if (png.rgb[i] != expected[i]) {
      const size_t pixel = i / 3;
      return "pixel x=" + std::to_string(pixel % png.width) + " y=" + std::to_string(pixel / png.width) +
             " channel " + std::to_string(i % 3);
    }
  }
  return "";
}

// Descriptors still open on a snapshot file. Counting all of
// them would be flaky: Mesa's shader cache opens files from threads of its own.
size_t DescriptorsLeftOnSnapshots() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (error) continue;
    if (target.filename().string().rfind("snap_", 0) == 0) ++count;
  }
  return count;
}

// Collects what the library writes to the standard error stream, through a
// pipe, which no file size limit refuses (a few lines: far less than the
// pipe holds).
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (pipe(pipe_) != 0) ADD_FAILURE() << "no pipe for the standard error stream";
    dup2(pipe_[1], STDERR_FILENO);
    close(pipe_[1]);
  }
  ~StderrCapture() { Finish(); }
  std::string Finish() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipe_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<size_t>(n));
    close(pipe_[0]);
    return text_;
  }

 private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
  std::string text_;
};

// The one line a snapshot that was not saved leaves on standard error.
std::string FailureLine(const char* what, const std::string& fileName, int error) {
  return "zintara: cannot " + std::string(what) + " the snapshot " + fileName + ": " + std::strerror(error) +
         "\n";
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Files may grow to `bytes` and no further while it lives: a write beyond
// fails with EFBIG (SIGXFSZ is ignored meanwhile), like a disk that is full.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }

 private:
  rlimit saved_ = {};
  void (*savedHandler_)(int) = SIG_DFL;
};

// The file permissions are checked while it lives, also for root, who is
// otherwise allowed to write into any folder.
class WithoutRootsPrivilege {
 public:
  WithoutRootsPrivilege() : wasRoot_(geteuid() == 0) {
    if (wasRoot_ && seteuid(65534) != 0) ADD_FAILURE() << "cannot give up root's privilege";
  }
  ~WithoutRootsPrivilege() {
    if (wasRoot_ && seteuid(0) != 0) std::abort();
  }

 private:
  bool wasRoot_;
};

class SnapshotTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Open(1024, 768));
    KeepGlDriverLoaded();
    snapshotCounter = 0;
  }

  std::unique_ptr<KaleidoscopeScene> MakeScene(int width, int height) {
    return std::unique_ptr<KaleidoscopeScene>(KaleidoscopeScene::Create(width, height));
  }

  // A successful snapshot of the bands, checked pixel by pixel.
  void ExpectBandsSaved(KaleidoscopeScene* scene, int number) {
    const int width = scene->viewportWidth, height = scene->viewportHeight;
    DecodedPng png;
    ASSERT_TRUE(DecodePng(SnapshotName(width, height, number), &png)) << SnapshotName(width, height, number);
    ASSERT_EQ(png.width, uint32_t(width));
    ASSERT_EQ(png.height, uint32_t(height));
    EXPECT_EQ(FirstDifference(png, ExpectedBands(width, height)), "");
  }

  TempWorkingDirectory workingDirectory_;
  GlTestWindow window_;
};

TEST_F(SnapshotTest, NameCarriesViewportSizeAndNumber) {
  auto scene = MakeScene(1024, 768);
  const struct {
    int width, height;
    const char* name;
  } cases[] = {
      {1024, 768, "snap_1024_x_768_1.png"},
      {95, 50, "snap_095_x_050_2.png"},
      {5, 7, "snap_005_x_007_3.png"},
  };
  for (const auto& c : cases) {
    scene->Resize(c.width, c.height);
    SaveSnapshot(scene.get());
    EXPECT_TRUE(std::filesystem::is_regular_file(c.name)) << c.name;
  }
  EXPECT_EQ(snapshotCounter, 3);
  EXPECT_EQ(workingDirectory_.Listing(), "snap_005_x_007_3.png snap_095_x_050_2.png snap_1024_x_768_1.png");
}

TEST_F(SnapshotTest, ChunksInOrderWithHeaderAndTexts) {
  auto scene = MakeScene(64, 48);
  DrawBands(64, 48);
  SaveSnapshot(scene.get());
  const std::string name = "snap_064_x_048_1.png";

  std::vector<PngChunk> chunks;
  ASSERT_TRUE(ReadPngChunks(name, &chunks));
  std::string order;
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_TRUE(chunks[i].crcMatches) << chunks[i].type;
    // One IDAT stands for a run of them.
    if (i > 0 && chunks[i].type == "IDAT" && chunks[i - 1].type == "IDAT") continue;
    order += (order.empty() ? "" : " ") + chunks[i].type;
  }
  ASSERT_EQ(order, "IHDR tEXt tEXt zTXt IDAT IEND");

  const std::vector<uint8_t> header = {0, 0, 0, 64, 0, 0, 0, 48, 8, 2, 0, 0, 0};
  EXPECT_EQ(chunks[0].data, header);
  const std::string title(chunks[1].data.begin(), chunks[1].data.end());
  EXPECT_EQ(title, std::string("Title\0", 6) + name);
  const std::string author(chunks[2].data.begin(), chunks[2].data.end());
  EXPECT_EQ(author, std::string("Author\0Orvandel", 15));
  std::string key;
  EXPECT_EQ(InflateZtxt(chunks[3], &key), "Kaleidoscope Snapshot");
  EXPECT_EQ(key, "Description");
  const std::string rawDescription(chunks[3].data.begin(), chunks[3].data.end());
  EXPECT_EQ(rawDescription.find("Kaleidoscope"), std::string::npos) << "zTXt stored uncompressed";

  const PngcheckResult check = RunPngcheck(name);
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
  size_t previous = 0;
  for (const char* type : {"IHDR", "tEXt", "zTXt", "IDAT", "IEND"}) {
    const size_t at = check.output.find(std::string("chunk ") + type, previous);
    EXPECT_NE(at, std::string::npos) << type << " missing or out of order\n" << check.output;
    if (at != std::string::npos) previous = at;
  }
}

TEST_F(SnapshotTest, TextsReadBackWithThePngReader) {
  auto scene = MakeScene(95, 50);
  SaveSnapshot(scene.get());
  DecodedPng png;
  ASSERT_TRUE(DecodePng("snap_095_x_050_1.png", &png));
  ASSERT_EQ(png.texts.size(), 3u);
  const PngTextEntry expected[] = {
      {PNG_TEXT_COMPRESSION_NONE, "Title", "snap_095_x_050_1.png"},
      {PNG_TEXT_COMPRESSION_NONE, "Author", "Orvandel"},
      {PNG_TEXT_COMPRESSION_zTXt, "Description", "Kaleidoscope Snapshot"},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(png.texts[i].compression, expected[i].compression) << i;
    EXPECT_EQ(png.texts[i].key, expected[i].key) << i;
    EXPECT_EQ(png.texts[i].text, expected[i].text) << i;
  }
  EXPECT_EQ(png.interlace, 0);
}

// 1021 RGB pixels make a 3063-byte row, not a multiple of the default pack
// alignment of 4.
TEST_F(SnapshotTest, TopRowFirstAndRowsTightlyPacked) {
  const struct { int width, height; } sizes[] = {{1021, 37}, {95, 50}, {1024, 768}};
  auto scene = MakeScene(1024, 768);
  int number = 0;
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    scene->Resize(size.width, size.height);
    DrawBands(size.width, size.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    SaveSnapshot(scene.get());
    ExpectBandsSaved(scene.get(), ++number);
  }
}

TEST_F(SnapshotTest, UnwritableDirectoryLeavesNoFileAndOneLineAndUsesUpItsNumber) {
  const struct {
    const char* trap;
    bool removeWorkingDirectory;
    int error;
  } cases[] = {
      {"working directory removed", true, ENOENT},
      {"read-only working directory", false, EACCES},
  };
  auto scene = MakeScene(64, 48);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trap);
    TempWorkingDirectory caseDirectory;
    snapshotCounter = 0;
    DrawBands(64, 48);
    const std::string gone = caseDirectory.path() + "/gone";
    StderrCapture capture;
    if (c.removeWorkingDirectory) {
      ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
      ASSERT_EQ(chdir(gone.c_str()), 0);
      ASSERT_EQ(rmdir(gone.c_str()), 0);
      SaveSnapshot(scene.get());
    } else {
      ASSERT_EQ(chmod(caseDirectory.path().c_str(), 0555), 0);
      WithoutRootsPrivilege unprivileged;
      SaveSnapshot(scene.get());
    }
    EXPECT_EQ(capture.Finish(), FailureLine("create", SnapshotName(64, 48, 1), c.error));
    EXPECT_EQ(DescriptorsLeftOnSnapshots(), 0u);
    EXPECT_EQ(snapshotCounter, 1);

    ASSERT_EQ(chdir(caseDirectory.path().c_str()), 0);
    ASSERT_EQ(chmod(caseDirectory.path().c_str(), 0755), 0);
    EXPECT_EQ(caseDirectory.Listing(), "");
    SaveSnapshot(scene.get());
    EXPECT_EQ(caseDirectory.Listing(), "snap_064_x_048_2.png");
    ExpectBandsSaved(scene.get(), 2);
  }
}

// Whatever already has a snapshot's name is left as it is, and the snapshot
// takes the next free number; `outside` is a folder beside the working one.
TEST_F(SnapshotTest, TakenNamesAreLeftAloneAndPassedOver) {
  using Step = void (*)(const std::string& outside);
  const struct {
    const char* what;
    Step make;
    Step expectUntouched;
    int number;
    const char* listingAfter;
  } cases[] = {
      {"earlier snapshots",
       [](const std::string&) {
         WriteFileBytes("snap_064_x_048_1.png", "first run's one");
         WriteFileBytes("snap_064_x_048_2.png", "first run's two");
       },
       [](const std::string&) {
         EXPECT_EQ(ReadFileText("snap_064_x_048_1.png"), "first run's one");
         EXPECT_EQ(ReadFileText("snap_064_x_048_2.png"), "first run's two");
       },
       3, "snap_064_x_048_1.png snap_064_x_048_2.png snap_064_x_048_3.png"},
      {"a link to a file outside",
       [](const std::string& outside) {
         WriteFileBytes(outside + "/target", "not yours");
         ASSERT_EQ(symlink((outside + "/target").c_str(), "snap_064_x_048_1.png"), 0);
       },
       [](const std::string& outside) {
         EXPECT_EQ(ReadFileText(outside + "/target"), "not yours");
         EXPECT_TRUE(std::filesystem::is_symlink("snap_064_x_048_1.png"));
         EXPECT_EQ(std::filesystem::read_symlink("snap_064_x_048_1.png"), outside + "/target");
       },
       2, "snap_064_x_048_1.png snap_064_x_048_2.png"},
      {"a dangling link",
       [](const std::string& outside) {
         ASSERT_EQ(symlink((outside + "/nothing").c_str(), "snap_064_x_048_1.png"), 0);
       },
       [](const std::string& outside) {
         EXPECT_FALSE(std::filesystem::exists(outside + "/nothing"))
             << "a file was made where the link points";
         EXPECT_TRUE(std::filesystem::is_symlink("snap_064_x_048_1.png"));
       },
       2, "snap_064_x_048_1.png snap_064_x_048_2.png"},
      // Opened for writing, a FIFO would block until a reader comes; the
      // alarm below ends a test that blocks.
      {"a FIFO", [](const std::string&) { ASSERT_EQ(mkfifo("snap_064_x_048_1.png", 0644), 0); },
       [](const std::string&) { EXPECT_TRUE(std::filesystem::is_fifo("snap_064_x_048_1.png")); }, 2,
       "snap_064_x_048_1.png snap_064_x_048_2.png"},
      {"a directory", [](const std::string&) { ASSERT_EQ(mkdir("snap_064_x_048_1.png", 0755), 0); },
       [](const std::string&) {
         EXPECT_TRUE(std::filesystem::is_directory("snap_064_x_048_1.png"));
         EXPECT_TRUE(std::filesystem::is_empty("snap_064_x_048_1.png"));
       },
       2, "snap_064_x_048_1.png snap_064_x_048_2.png"},
  };
  auto scene = MakeScene(64, 48);
  const std::string outside = workingDirectory_.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkingDirectory caseDirectory;
    snapshotCounter = 0;
    c.make(outside);
    DrawBands(64, 48);
    alarm(30);
    SaveSnapshot(scene.get());
    alarm(0);
    EXPECT_EQ(snapshotCounter, c.number);
    ExpectBandsSaved(scene.get(), c.number);
    EXPECT_EQ(caseDirectory.Listing(), c.listingAfter);
    c.expectUntouched(outside);
  }
}

// A folder where every name is taken costs a bounded number of tries; the
// snapshot then writes nothing, and the next goes on after the names tried.
// With a limit of 5: four taken names leave the fifth try, five use them up.
TEST_F(SnapshotTest, GivesUpAfterTheLimitOfTakenNames) {
  constexpr int kLimit = 5;
  SetMaxNameTriesForTest(kLimit);
  auto scene = MakeScene(64, 48);
  const struct {
    int taken;
    int written;  // 0: none
  } cases[] = {{kLimit - 1, kLimit}, {kLimit, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taken << " names taken");
    TempWorkingDirectory caseDirectory;
    snapshotCounter = 0;
    for (int n = 1; n <= c.taken; ++n) WriteFileBytes(SnapshotName(64, 48, n), "");
    DrawBands(64, 48);
    SaveSnapshot(scene.get());
    if (c.written) {
      ExpectBandsSaved(scene.get(), c.written);
      continue;
    }
    EXPECT_EQ(snapshotCounter, kLimit);
    EXPECT_FALSE(std::filesystem::exists(SnapshotName(64, 48, kLimit + 1)));
    EXPECT_EQ(std::filesystem::file_size(SnapshotName(64, 48, kLimit)), 0u);
    SaveSnapshot(scene.get());
    ExpectBandsSaved(scene.get(), kLimit + 1);
  }
  SetMaxNameTriesForTest(10000);
}

// A file size limit refuses every write beyond it, as a full disk does. A
// small file stays in the stream's buffer until the end; a large one fails
// in the middle of the image. Either way the broken file goes, one line
// names it and the reason, and drawing goes on.
TEST_F(SnapshotTest, WriteErrorRemovesTheFileWithOneLineAndDrawingGoesOn) {
  const struct {
    const char* when;
    rlim_t limit;
    int width, height;
    bool noise;
  } cases[] = {
      {"full: not a byte fits", 0, 64, 48, false},
      {"refused when the buffered file is flushed", 100, 64, 48, false},
      {"part-full: refused in the middle of the image", 81920, 1024, 768, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TempWorkingDirectory caseDirectory;
    snapshotCounter = 0;
    auto scene = MakeScene(c.width, c.height);
    if (c.noise) {
      DrawNoise(c.width, c.height);
    } else {
      DrawBands(c.width, c.height);
    }
    const std::string first = SnapshotName(c.width, c.height, 1);

    StderrCapture capture;
    {
      FileSizeLimit limit(c.limit);
      SaveSnapshot(scene.get());
    }
    EXPECT_EQ(capture.Finish(), FailureLine("write", first, EFBIG));
    EXPECT_EQ(DescriptorsLeftOnSnapshots(), 0u);
    EXPECT_EQ(snapshotCounter, 1);
    EXPECT_EQ(caseDirectory.Listing(), "") << "a broken snapshot was left";

    scene->RenderFrame(kRenderMirrored);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    DrawBands(c.width, c.height);
    SaveSnapshot(scene.get());
    ExpectBandsSaved(scene.get(), 2);
  }
}

TEST_F(SnapshotTest, EmptyViewportWritesNothingButUsesUpItsNumber) {
  auto scene = MakeScene(64, 48);
  for (const auto& size : {std::pair<int, int>{0, 48}, {64, 0}, {-5, 48}}) {
    scene->Resize(size.first, size.second);
    SaveSnapshot(scene.get());
  }
  EXPECT_EQ(snapshotCounter, 3);
  EXPECT_EQ(workingDirectory_.Listing(), "");
  scene->Resize(64, 48);
  DrawBands(64, 48);
  SaveSnapshot(scene.get());
  ExpectBandsSaved(scene.get(), 4);
}

}  // namespace
