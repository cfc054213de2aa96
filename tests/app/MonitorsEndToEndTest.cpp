// The real program full screen on an X screen of several monitors, made
// with xrandr as a user makes them: one picture on each monitor, centred on
// it with its logo strip at its bottom right, the snapshot the primary's,
// monitors that come and go followed, F1's window on the primary.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/snapshot/PngInspect.h"
#include "tests/support/MonitorPicture.h"
#include "tests/support/Monitors.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

ScreenPixels Capture(ProgramUnderTest& program, int width, int height) {
  return {width, height, ScreenRgb(program.display(), width, height)};
}

bool Inside(const std::vector<MonitorSpec>& monitors, int x, int y) {
  for (const MonitorSpec& m : monitors) {
    if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) return true;
  }
  return false;
}

int LitOutside(const ScreenPixels& screen, const std::vector<MonitorSpec>& monitors) {
  int lit = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) lit += !Inside(monitors, x, y) && Lit(screen.At(x, y), 0);
  }
  return lit;
}

bool SamePixels(const ScreenPixels& screen, const MonitorSpec& a, const MonitorSpec& b) {
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = screen.At(a.x + x, a.y + y);
      const uint8_t* q = screen.At(b.x + x, b.y + y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) return false;
    }
  }
  return true;
}

// Waits until every monitor of `shown` shows its centred picture and the
// screen outside `shown` is black; the last capture stays in `screen`.
bool WaitForPictures(ProgramUnderTest& program, int width, int height, const std::vector<MonitorSpec>& shown,
                     ScreenPixels* screen) {
  return WaitUntil(kProgramReactionTimeoutMs, [&] {
    *screen = Capture(program, width, height);
    if (screen->rgb.empty()) return false;
    for (const MonitorSpec& m : shown) {
      if (!Centred(Read(*screen, m), m)) return false;
    }
    return LitOutside(*screen, shown) == 0;
  });
}

std::string Describe(const ScreenPixels& screen, const std::vector<MonitorSpec>& monitors) {
  std::string text;
  for (const MonitorSpec& m : monitors) {
    std::ostringstream line;
    line << m.name << " " << m.width << "x" << m.height << "+" << m.x << "+" << m.y << ": " << Read(screen, m)
         << "\n";
    text += line.str();
  }
  return text + std::to_string(LitOutside(screen, monitors)) + " lit pixels outside them";
}

struct Layout {
  const char* name;
  int width;
  int height;
  std::vector<MonitorSpec> monitors;  // the primary first
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const MonitorSpec kLeft = {"LEFT", 0, 0, 1920, 1080, true};
const MonitorSpec kRight = {"RIGHT", 1920, 0, 1920, 1080, false};

const Layout kLayouts[] = {
    {"two_equal", 3840, 1080, {kLeft, kRight}},
    {"smaller_primary",
     3200,
     1080,
     {{"SMALL", 1920, 0, 1280, 1024, true}, {"LARGE", 0, 0, 1920, 1080, false}}},
    {"three",
     5760,
     1080,
     {{"MIDDLE", 1920, 0, 1920, 1080, true},
      {"LEFT", 0, 0, 1920, 1080, false},
      {"RIGHT", 3840, 0, 1920, 1080, false}}},
    {"one", 1920, 1080, {kLeft}},
};

// The server with the layout's monitors, the one showing Xvfb's output
// first, then the program.
void Start(ProgramUnderTest& program, int width, int height, const std::vector<MonitorSpec>& monitors,
           const std::vector<std::string>& serverArguments = {}) {
  ProgramUnderTest::Options options;
  options.width = width;
  options.height = height;
  options.serverArguments = serverArguments;
  ASSERT_TRUE(program.StartServer(options));
  const std::string display = DisplayString(program.display());
  std::vector<MonitorSpec> outputFirst = monitors;
  for (size_t i = 0; i < outputFirst.size(); ++i) {
    if (outputFirst[i].x == 0 && outputFirst[i].y == 0) std::swap(outputFirst[0], outputFirst[i]);
  }
  ASSERT_TRUE(SetMonitors(display, outputFirst)) << "xrandr --setmonitor failed";
  ASSERT_TRUE(program.StartProgram());
  ASSERT_NE(program.WaitForWindow(kProgramWindowTimeoutMs), None);
}

// Presses P and waits for the snapshot, whole up to and including IEND.
bool SnapshotAfterP(ProgramUnderTest& program, const std::string& name, DecodedPng* picture) {
  program.PressKey(XK_p);
  const std::string path = program.workingDirectory() + "/" + name;
  const bool written = WaitUntil(kProgramReactionTimeoutMs, [&] { return PngComplete(path); });
  return written && DecodePng(path, picture);
}

void EndCleanly(ProgramUnderTest& program) {
  program.PressKey(XK_Escape);
  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program did not end";
  EXPECT_TRUE(program.exitedNormally());
  EXPECT_EQ(program.exitCode(), 0);
}

class MonitorLayoutEndToEnd : public testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(MonitorLayoutEndToEnd, EachMonitorShowsACentredPictureWithItsLogoAndPSavesThePrimarys) {
  const Layout& layout = GetParam();
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(Start(program, layout.width, layout.height, layout.monitors));
  ScreenPixels screen;
  EXPECT_TRUE(WaitForPictures(program, layout.width, layout.height, layout.monitors, &screen))
      << Describe(screen, layout.monitors);

  // One frame draws every monitor at the same moment: monitors of one size
  // show the same pixels in every capture of a whole frame.
  for (size_t i = 0; i < layout.monitors.size(); ++i) {
    for (size_t j = i + 1; j < layout.monitors.size(); ++j) {
      const MonitorSpec& a = layout.monitors[i];
      const MonitorSpec& b = layout.monitors[j];
      if (a.width != b.width || a.height != b.height) continue;
      EXPECT_TRUE(SamePixels(screen, a, b)) << a.name << " and " << b.name << " differ";
    }
  }

  const MonitorSpec& primary = layout.monitors[0];
  const std::string name = SnapshotName(primary.width, primary.height);
  DecodedPng picture;
  EXPECT_TRUE(SnapshotAfterP(program, name, &picture)) << "no " << name;
  EXPECT_EQ(picture.width, static_cast<uint32_t>(primary.width));
  EXPECT_EQ(picture.height, static_cast<uint32_t>(primary.height));
  EndCleanly(program);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MonitorLayoutEndToEnd, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });

TEST(MonitorsEndToEnd, AMonitorAddedAndRemovedWhileRunningIsFollowed) {
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(Start(program, 3840, 1080, {kLeft}));
  ScreenPixels screen;
  EXPECT_TRUE(WaitForPictures(program, 3840, 1080, {kLeft}, &screen)) << Describe(screen, {kLeft, kRight});

  const std::string display = DisplayString(program.display());
  ASSERT_TRUE(AddMonitor(display, kRight));
  EXPECT_TRUE(WaitForPictures(program, 3840, 1080, {kLeft, kRight}, &screen))
      << "the new monitor: " << Describe(screen, {kLeft, kRight});

  ASSERT_TRUE(RemoveMonitor(display, kRight.name));
  EXPECT_TRUE(WaitForPictures(program, 3840, 1080, {kLeft}, &screen))
      << "the monitor gone: " << Describe(screen, {kLeft, kRight});
  EndCleanly(program);
}

// Xvfb's screen shrinks below its output's size and grows back to it (xrandr
// then fails to fit the output in, which is of no concern here): the
// full-screen window grows with the screen to cover the new monitor.
TEST(MonitorsEndToEnd, AScreenGrownWhileRunningIsCoveredAndItsMonitorsFollowed) {
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = 3840;
  options.height = 1080;
  ASSERT_TRUE(program.StartServer(options));
  const std::string display = DisplayString(program.display());
  RunXrandr(display, {"--fb", "1920x1080"});
  ASSERT_TRUE(program.StartProgram());
  const Window window = program.WaitForWindow(kProgramWindowTimeoutMs);
  ASSERT_NE(window, None);
  EXPECT_EQ(program.GeometryOf(window).width, 1920);

  RunXrandr(display, {"--fb", "3840x1080"});
  ASSERT_TRUE(SetMonitors(display, {kLeft, kRight}));
  ScreenPixels screen;
  EXPECT_TRUE(WaitForPictures(program, 3840, 1080, {kLeft, kRight}, &screen))
      << Describe(screen, {kLeft, kRight});
  EXPECT_EQ(program.GeometryOf(window).width, 3840);
  EndCleanly(program);
}

TEST(MonitorsEndToEnd, F1sWindowIsMadeFromThePrimaryMonitorAndLiesOnIt) {
  const Layout& layout = kLayouts[1];
  const MonitorSpec& primary = layout.monitors[0];
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(Start(program, layout.width, layout.height, layout.monitors));
  const Window fullScreen = program.WaitForWindow(kProgramWindowTimeoutMs);
  program.PressKey(XK_F1);
  const Window windowed = program.WaitForWindow(kProgramWindowTimeoutMs, {fullScreen});
  ASSERT_NE(windowed, None);
  const ProgramUnderTest::Geometry geometry = program.GeometryOf(windowed);
  EXPECT_EQ(geometry.x, primary.x);
  EXPECT_EQ(geometry.y, primary.y);
  EXPECT_EQ(geometry.width, primary.width - 8);
  EXPECT_EQ(geometry.height, primary.height - 64);
  EndCleanly(program);
}

TEST(MonitorsEndToEnd, WithoutRandrTheWholeScreenIsOneMonitor) {
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(Start(program, 1600, 600, {}, {"-extension", "RANDR"}));
  const MonitorSpec whole = {"SCREEN", 0, 0, 1600, 600, true};
  ScreenPixels screen;
  EXPECT_TRUE(WaitForPictures(program, 1600, 600, {whole}, &screen)) << Describe(screen, {whole});
  DecodedPng picture;
  EXPECT_TRUE(SnapshotAfterP(program, "snap_1600_x_600_1.png", &picture));
  EndCleanly(program);
}
