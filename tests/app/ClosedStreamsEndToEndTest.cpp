// The real program started with some of its standard streams closed, as
// hosts and session managers may start it, then made to write to standard
// error by a snapshot that fails: it must go on drawing and answer keys.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTimeoutMs = 15000;
// Far less than any snapshot of the picture, so the write fails part way.
constexpr long kFileSizeLimit = 64 * 1024;

std::vector<char> ScreenBytes(Display* display) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  std::vector<char> bytes;
  if (!image) return bytes;
  bytes.assign(image->data, image->data + size_t(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return bytes;
}

// True when the screen changes within `ms`: the program still draws frames.
bool ScreenChangesWithin(Display* display, int ms) {
  const std::vector<char> before = ScreenBytes(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (ScreenBytes(display) != before) return true;
  }
  return false;
}

// Waits until the file has grown to exactly `size` bytes.
bool WaitForFileSize(const std::string& path, uintmax_t size) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) == size && !error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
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

    program.PressKey(XK_p);
    const std::string snapshot = program.workingDirectory() + "/snap_800_x_600_1.png";
    ASSERT_TRUE(WaitForFileSize(snapshot, kFileSizeLimit)) << "no truncated snapshot";
    if (c.streams.back() != 2) {
      EXPECT_NE(program.StandardError().find("Write Error"), std::string::npos) << "no library message";
    }

    EXPECT_TRUE(ScreenChangesWithin(program.display(), 3000)) << "no frames after the write error";
    program.PressKey(XK_Escape);
    ASSERT_TRUE(program.WaitForExit(kTimeoutMs)) << "Escape did not end the program";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
  }
}

}  // namespace
