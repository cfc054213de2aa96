// The real program started with some of its standard streams closed, as
// hosts and session managers may start it, then made to write to standard
// error by a snapshot that fails: it must go on drawing and answer keys.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTimeoutMs = kProgramWindowTimeoutMs;
// Far less than any snapshot of the picture once it is drawn, so the write
// fails part way and the broken file is removed.
constexpr long kFileSizeLimit = 16 * 1024;

// True when the screen changes within `ms`: the program still draws frames.
bool ScreenChangesWithin(Display* display, int ms) {
  const std::vector<uint8_t> before = ScreenRgb(display, kWidth, kHeight);
  return WaitUntil(ms, [&] { return ScreenRgb(display, kWidth, kHeight) != before; });
}

// Sees a file of `name` made and taken away again in `folder`, however fast.
class MadeAndRemoved {
 public:
  MadeAndRemoved(const std::string& folder, std::string name)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE);
  }
  ~MadeAndRemoved() {
    if (fd_ >= 0) close(fd_);
  }
  MadeAndRemoved(const MadeAndRemoved&) = delete;
  MadeAndRemoved& operator=(const MadeAndRemoved&) = delete;

  // Reads the events so far; true once both have come.
  bool Seen() {
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while (fd_ >= 0 && (length = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && name_ == event->name) {
          made_ |= (event->mask & IN_CREATE) != 0;
          removed_ |= (event->mask & IN_DELETE) != 0;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    return made_ && removed_;
  }

 private:
  int fd_;
  std::string name_;
  bool made_ = false;
  bool removed_ = false;
};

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

    const std::string snapshot = "snap_800_x_600_1.png";
    MadeAndRemoved broken(program.workingDirectory(), snapshot);
    program.PressKey(XK_p);
    // The snapshot that did not fit is made, then taken away.
    EXPECT_TRUE(WaitUntil(kTimeoutMs, [&] { return broken.Seen(); }))
        << "the broken snapshot was not removed";
    EXPECT_FALSE(std::filesystem::exists(program.workingDirectory() + "/" + snapshot));
    if (c.streams.back() != 2) {
      const std::string line = "zintara: cannot write the snapshot " + snapshot + ": File too large\n";
      EXPECT_TRUE(WaitUntil(kTimeoutMs, [&] { return program.StandardError() == line; }))
          << "not the one line naming the snapshot: " << program.StandardError();
    }

    EXPECT_TRUE(ScreenChangesWithin(program.display(), 3000)) << "no frames after the write error";
    program.PressKey(XK_Escape);
    ASSERT_TRUE(program.WaitForExit(kTimeoutMs)) << "Escape did not end the program";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
  }
}

}  // namespace
