// The program in a window that the test makes, as a screen-saver host does:
// named once in XSCREENSAVER_WINDOW and once with --window-id.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <signal.h>

#include <filesystem>
#include <thread>

#include "tests/hosts/HostFixtures.h"
#include "tests/hosts/HostPicture.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kHostWidth = 400;
constexpr int kHostHeight = 300;
constexpr int kShowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kExitTimeoutMs = kProgramReactionTimeoutMs;

enum class HostNamedBy { kEnvironment, kOption };

struct HostedRun {
  ProgramUnderTest program;
  Window host = None;
  Window child = None;
};

// Starts the program in a fresh host window and waits for its picture there.
void StartInHost(HostedRun& run, HostNamedBy namedBy) {
  ProgramUnderTest::Options options;
  options.width = kScreenWidth;
  options.height = kScreenHeight;
  ASSERT_TRUE(run.program.StartServer(options));
  Display* display = run.program.display();
  run.host = MakeHostWindow(display, kHostWidth, kHostHeight);
  const std::string id = WindowIdText(run.host);
  if (namedBy == HostNamedBy::kEnvironment) {
    ASSERT_TRUE(run.program.StartProgram({}, {"XSCREENSAVER_WINDOW=" + id}));
  } else {
    ASSERT_TRUE(run.program.StartProgram({"--window-id", id}));
  }
  ASSERT_TRUE(WaitUntil(kShowTimeoutMs, [&] {
    const std::vector<Window> children = MappedChildren(display, run.host);
    if (children.size() != 1) return false;
    run.child = children[0];
    return DistinctColours(GrabPicture(display, run.child)) > 100;
  })) << "no picture inside the host window";
}

void ExpectFillsHost(HostedRun& run, int width, int height) {
  Display* display = run.program.display();
  const ProgramUnderTest::Geometry host = run.program.GeometryOf(run.host);
  // The picture follows within a frame or two of the new size.
  const bool follows = WaitUntil(20000, [&] {
    const ProgramUnderTest::Geometry child = run.program.GeometryOf(run.child);
    if (child.x != host.x || child.y != host.y || child.width != width || child.height != height)
      return false;
    return DiscFillsPicture(GrabPicture(display, run.child));
  });
  const LitBox box = FindLitBox(GrabPicture(display, run.child));
  EXPECT_TRUE(follows) << "host " << width << "x" << height << ": picture's disc " << box.left << ","
                       << box.top << " to " << box.right << "," << box.bottom;
}

const char* NameOf(HostNamedBy namedBy) {
  return namedBy == HostNamedBy::kEnvironment ? "Environment" : "WindowIdOption";
}

// Test names stay readable and the same from build to build.
void PrintTo(HostNamedBy namedBy, std::ostream* out) { *out << NameOf(namedBy); }

class HostWindow : public testing::TestWithParam<HostNamedBy> {};

TEST_P(HostWindow, DrawsInsideFollowsTwoResizesAndEndsWithTheHost) {
  HostedRun run;
  ASSERT_NO_FATAL_FAILURE(StartInHost(run, GetParam()));
  Display* display = run.program.display();

  // Nothing of the program's own beside the host's window, and the focus
  // is left alone.
  EXPECT_EQ(MappedChildren(display, DefaultRootWindow(display)), std::vector<Window>{run.host});
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  EXPECT_NE(focus, run.child);
  // Nothing a window manager would read: no state, no override-redirect.
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, run.child, &attributes));
  EXPECT_FALSE(attributes.override_redirect);
  int propertyCount = 0;
  Atom* properties = XListProperties(display, run.child, &propertyCount);
  if (properties) XFree(properties);
  EXPECT_EQ(propertyCount, 0) << "the window inside the host carries properties";
  ExpectFillsHost(run, kHostWidth, kHostHeight);

  XResizeWindow(display, run.host, 560, 420);
  XSync(display, False);
  ExpectFillsHost(run, 560, 420);
  XResizeWindow(display, run.host, 300, 440);
  XSync(display, False);
  ExpectFillsHost(run, 300, 440);

  XDestroyWindow(display, run.host);
  XSync(display, False);
  ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs)) << "the program outlived its host window";
  EXPECT_TRUE(run.program.exitedNormally());
  EXPECT_EQ(run.program.exitCode(), 0);
  EXPECT_EQ(run.program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(NamedBy, HostWindow,
                         testing::Values(HostNamedBy::kEnvironment, HostNamedBy::kOption),
                         [](const testing::TestParamInfo<HostNamedBy>& info) { return NameOf(info.param); });

TEST(HostWindowKeys, F1StaysInTheHostAndEscapeEnds) {
  HostedRun run;
  ASSERT_NO_FATAL_FAILURE(StartInHost(run, HostNamedBy::kEnvironment));
  Display* display = run.program.display();
  // Hosts hold the keyboard themselves; this one hands the keys over.
  XSetInputFocus(display, run.child, RevertToParent, CurrentTime);
  XSync(display, False);

  run.program.PressKey(XK_F1);
  // Keys are handled in their order: once P's snapshot is there, F1 has been
  // handled, and a new pass would have made a new window or lost the P.
  run.program.PressKey(XK_p);
  const std::string directory = run.program.workingDirectory();
  ASSERT_TRUE(WaitUntil(kExitTimeoutMs, [&] { return !std::filesystem::is_empty(directory); }))
      << "P wrote no snapshot after F1";
  EXPECT_FALSE(run.program.WaitForExit(0)) << "F1 ended the program";
  EXPECT_EQ(MappedChildren(display, run.host), std::vector<Window>{run.child});
  EXPECT_EQ(MappedChildren(display, DefaultRootWindow(display)), std::vector<Window>{run.host});

  run.program.PressKey(XK_Escape);
  ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(run.program.exitCode(), 0);
  EXPECT_TRUE(WaitUntil(kExitTimeoutMs, [&] { return MappedChildren(display, run.host).empty(); }));
}

// -root draws on the root window, or inside the virtual root that a
// desktop names with __SWM_VROOT, below everything else there.
struct RootCase {
  const char* name;
  bool virtualRoot;
};

void PrintTo(const RootCase& rootCase, std::ostream* out) { *out << rootCase.name; }

class RootOption : public testing::TestWithParam<RootCase> {};

TEST_P(RootOption, DrawsOnTheRootOrItsVirtualRootAndEndsOnSigterm) {
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = kScreenWidth;
  options.height = kScreenHeight;
  ASSERT_TRUE(program.StartServer(options));
  Display* display = program.display();
  const Window root = DefaultRootWindow(display);
  // A desktop's own window, as file managers put over the root, and a
  // window of another program above it.
  const Window desktop = MakeHostWindow(display, kHostWidth, kHostHeight);
  if (GetParam().virtualRoot) {
    XChangeProperty(display, desktop, XInternAtom(display, "__SWM_VROOT", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&desktop), 1);
  }
  const Window other = MakeHostWindow(display, 100, 100);
  ASSERT_TRUE(program.StartProgram({"-root"}));

  const Window parent = GetParam().virtualRoot ? desktop : root;
  Window drawn = None;
  ASSERT_TRUE(WaitUntil(kShowTimeoutMs, [&] {
    for (Window child : MappedChildren(display, parent)) {
      if (child != desktop && child != other && DistinctColours(GrabPicture(display, child)) > 100)
        drawn = child;
    }
    return drawn != None;
  })) << "no picture on the root";
  const ProgramUnderTest::Geometry geometry = program.GeometryOf(drawn);
  const ProgramUnderTest::Geometry expected =
      GetParam().virtualRoot ? program.GeometryOf(desktop)
                             : ProgramUnderTest::Geometry{0, 0, kScreenWidth, kScreenHeight};
  EXPECT_EQ(geometry.x, expected.x);
  EXPECT_EQ(geometry.y, expected.y);
  EXPECT_EQ(geometry.width, expected.width);
  EXPECT_EQ(geometry.height, expected.height);
  if (!GetParam().virtualRoot) {
    // On the root itself the picture lies below every other window, out of
    // a window manager's hands.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, drawn, &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(MappedChildren(display, root).front(), drawn);
  }

  ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
  ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(program.exitCode(), -SIGTERM) << "not ended by SIGTERM";
  EXPECT_EQ(program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Roots, RootOption,
                         testing::Values(RootCase{"Root", false}, RootCase{"VirtualRoot", true}),
                         [](const testing::TestParamInfo<RootCase>& info) { return info.param.name; });

}  // namespace
