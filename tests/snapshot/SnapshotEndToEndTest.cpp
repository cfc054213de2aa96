// P in the real program, with real key events in a private Xvfb: the files
// it writes, their numbers, their chunks and texts, and which way up they are.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/snapshot/PngInspect.h"
#include "tests/snapshot/TempWorkingDirectory.h"
#include "tests/support/Bytes.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWindowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kFileTimeoutMs = kProgramReactionTimeoutMs;

// The logo strip's rectangle on a 1024x768 screen, rows counted from the top:
// world x 3..7 and y -5.125..-4.875 at the camera's 90-degree view.
constexpr int kLogoLeft = 725, kLogoRight = 1000, kLogoTop = 726, kLogoBottom = 740;

void StartOrFail(ProgramUnderTest& program) {
  ProgramUnderTest::Options options;
  options.width = kWidth;
  options.height = kHeight;
  ASSERT_TRUE(program.Start(options));
  ASSERT_NE(program.WaitForWindow(kWindowTimeoutMs), None);
}

// Waits until the file is complete, up to and including IEND.
bool WaitForSnapshot(const std::string& path) {
  return WaitUntil(kFileTimeoutMs, [&] { return PngComplete(path); });
}

// Pixels with any channel above the black of an empty background, and the
// mean channel difference to another picture, in a band of rows.
struct BandStats {
  int lit;
  double meanDifference;
};
BandStats InBand(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& other, int top, int bottom) {
  BandStats stats = {0, 0};
  long total = 0, count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = kLogoLeft; x <= kLogoRight; ++x) {
      const size_t at = (size_t(y) * kWidth + x) * 3;
      bool lit = false;
      for (int c = 0; c < 3; ++c) {
        lit = lit || rgb[at + c] > 6;
        total += std::abs(int(rgb[at + c]) - int(other[at + c]));
        ++count;
      }
      stats.lit += lit;
    }
  }
  stats.meanDifference = double(total) / double(count);
  return stats;
}

TEST(SnapshotEndToEnd, PNumbersSnapshotsAcrossModeChanges) {
  ProgramUnderTest program;
  StartOrFail(program);
  const std::string dir = program.workingDirectory();

  program.PressKey(XK_p);
  ASSERT_TRUE(WaitForSnapshot(dir + "/snap_1024_x_768_1.png"));
  program.PressKey(XK_p, {XK_Shift_L});
  ASSERT_TRUE(WaitForSnapshot(dir + "/snap_1024_x_768_2.png")) << "Shift+P wrote nothing";

  const std::vector<Window> fullscreen = program.Windows();
  program.PressKey(XK_F1);
  ASSERT_NE(program.WaitForWindow(kWindowTimeoutMs, fullscreen), None) << "no windowed window after F1";
  // The windowed scene keeps the desktop's size until the window is resized.
  program.PressKey(XK_p);
  ASSERT_TRUE(WaitForSnapshot(dir + "/snap_1024_x_768_3.png")) << DirectoryListing(dir);
  EXPECT_EQ(DirectoryListing(dir), "snap_1024_x_768_1.png snap_1024_x_768_2.png snap_1024_x_768_3.png");

  program.PressKey(XK_Escape);
  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs));
  EXPECT_EQ(program.exitCode(), 0);
}

// One run of the program in the folder: P, which must write `name`, then
// Escape.
void SnapshotOnceAndQuit(ProgramUnderTest& program, const std::string& name) {
  const std::string& dir = program.workingDirectory();
  ASSERT_TRUE(program.StartProgram());
  ASSERT_NE(program.WaitForWindow(kWindowTimeoutMs), None);
  program.PressKey(XK_p);
  ASSERT_TRUE(WaitForSnapshot(dir + "/" + name)) << DirectoryListing(dir);
  program.PressKey(XK_Escape);
  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program hangs";
  EXPECT_EQ(program.exitCode(), 0);
}

// A FIFO that has the first name would block a program that opens it until
// a reader comes; a second run in the same folder would start at 1 again.
TEST(SnapshotEndToEnd, TakenNamesAndAnEarlierRunsFilesAreKept) {
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = kWidth;
  options.height = kHeight;
  ASSERT_TRUE(program.StartServer(options));
  const std::string dir = program.workingDirectory();
  ASSERT_EQ(mkfifo((dir + "/snap_1024_x_768_1.png").c_str(), 0644), 0);

  SnapshotOnceAndQuit(program, "snap_1024_x_768_2.png");
  const std::string firstRuns = ReadFileText(dir + "/snap_1024_x_768_2.png");
  SnapshotOnceAndQuit(program, "snap_1024_x_768_3.png");
  EXPECT_EQ(ReadFileText(dir + "/snap_1024_x_768_2.png"), firstRuns)
      << "the first run's snapshot was overwritten";
  EXPECT_TRUE(std::filesystem::is_fifo(dir + "/snap_1024_x_768_1.png"));
  EXPECT_EQ(DirectoryListing(dir), "snap_1024_x_768_1.png snap_1024_x_768_2.png snap_1024_x_768_3.png");
}

TEST(SnapshotEndToEnd, FileHasItsChunksTextsAndTheScreenTheRightWayUp) {
  ProgramUnderTest program;
  StartOrFail(program);
  const std::string name = "snap_1024_x_768_1.png";
  const std::string path = program.workingDirectory() + "/" + name;
  program.PressKey(XK_p);
  ASSERT_TRUE(WaitForSnapshot(path));
  const std::vector<uint8_t> screen = ScreenRgb(program.display(), kWidth, kHeight);
  ASSERT_EQ(screen.size(), size_t(kWidth) * kHeight * 3);

  std::vector<PngChunk> chunks;
  ASSERT_TRUE(ReadPngChunks(path, &chunks));
  std::string order;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0 && chunks[i].type == "IDAT" && chunks[i - 1].type == "IDAT") continue;
    order += (order.empty() ? "" : " ") + chunks[i].type;
  }
  EXPECT_EQ(order, "IHDR tEXt tEXt zTXt IDAT IEND");
  const PngcheckResult check = RunPngcheck(path);
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;

  DecodedPng png;
  ASSERT_TRUE(DecodePng(path, &png));
  ASSERT_EQ(png.width, uint32_t(kWidth));
  ASSERT_EQ(png.height, uint32_t(kHeight));
  ASSERT_EQ(png.texts.size(), 3u);
  EXPECT_EQ(png.texts[0].key + "=" + png.texts[0].text, "Title=" + name);
  EXPECT_EQ(png.texts[1].key + "=" + png.texts[1].text, "Author=Orvandel");
  EXPECT_EQ(png.texts[2].key + "=" + png.texts[2].text, "Description=Kaleidoscope Snapshot");
  EXPECT_EQ(png.texts[0].compression, -1);
  EXPECT_EQ(png.texts[1].compression, -1);
  EXPECT_EQ(png.texts[2].compression, 0);

  // The logo strip is nearly still and sits on black near the bottom right:
  // the file must show it there, like the screen, and not at the top.
  const int flippedTop = kHeight - 1 - kLogoBottom, flippedBottom = kHeight - 1 - kLogoTop;
  const BandStats logo = InBand(png.rgb, screen, kLogoTop, kLogoBottom);
  const BandStats mirrored = InBand(png.rgb, screen, flippedTop, flippedBottom);
  const BandStats screenLogo = InBand(screen, png.rgb, kLogoTop, kLogoBottom);
  EXPECT_GT(screenLogo.lit, 200) << "no logo on the screen to compare with";
  EXPECT_GT(logo.lit, screenLogo.lit / 2) << "the logo is missing at the bottom of the file";
  EXPECT_LT(logo.meanDifference, 2.0) << "the file's logo differs from the screen's";
  EXPECT_LT(mirrored.lit, logo.lit / 4) << "the file has the logo at the top";
}

}  // namespace
