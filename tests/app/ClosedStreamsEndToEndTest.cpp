// The real program started with some of its standard streams closed, as
// hosts and session managers may start it, then made to write to standard
// error by a snapshot that fails: it must go on drawing and answer keys.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTimeoutMs = kProgramWindowTimeoutMs;
// Far less than any snapshot of the picture once it is drawn, so the write
// fails part way.
constexpr long kFileSizeLimit = 16 * 1024;

// True when the screen changes within `ms`: the program still draws frames.
bool ScreenChangesWithin(Display* display, int ms) {
  const std::vector<uint8_t> before = ScreenRgb(display, kWidth, kHeight);
  return WaitUntil(ms, [&] { return ScreenRgb(display, kWidth, kHeight) != before; });
}

uintmax_t FileSize(const std::string& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

TEST(ClosedStreamsEndToEnd, AWriteErrorWithStreamsClosedLeavesTheProgramDrawing) {
  const struct {
    const char* closed;
    std::vector<int> streams;
  } cases[] = {
      {"standard input", {0}},
      {"standard output", {1}},
      {"standard error", {2}},
      {"all three", {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("closed: ") + c.closed);
    ProgramUnderTest program;
    ProgramUnderTest::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.closedStreams = c.streams;
    options.fileSizeLimit = kFileSizeLimit;
    ASSERT_TRUE(program.Start(options));
    ASSERT_NE(program.WaitForWindow(kTimeoutMs), None);
    // A snapshot before the first frame would be of an empty picture, small
    // enough to be written whole.
    ASSERT_TRUE(ScreenChangesWithin(program.display(), kTimeoutMs)) << "no frames at the start";

    program.PressKey(XK_p);
    const std::string snapshot = program.workingDirectory() + "/snap_800_x_600_1.png";
    EXPECT_TRUE(WaitUntil(kTimeoutMs, [&] { return FileSize(snapshot) == uintmax_t(kFileSizeLimit); }))
        << "no truncated snapshot: " << FileSize(snapshot) << " bytes";
    if (c.streams.back() != 2) {
      EXPECT_TRUE(WaitUntil(kTimeoutMs, [&] {
        return program.StandardError().find("Write Error") != std::string::npos;
      })) << "no library message";
    }

    EXPECT_TRUE(ScreenChangesWithin(program.display(), 3000)) << "no frames after the write error";
    program.PressKey(XK_Escape);
    ASSERT_TRUE(program.WaitForExit(kTimeoutMs)) << "Escape did not end the program";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
  }
}

}  // namespace
