// The program inside a host that nobody can see: the host unmapped, a
// window around it unmapped (a settings dialog's preview pane, minimised),
// or covered by another window. It draws nothing until it can be seen
// again, which the frames it swaps show; the processor time it uses meanwhile
// is printed as a figure.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <cstdio>
#include <functional>

#include "tests/hosts/HostFixtures.h"
#include "tests/hosts/HostPicture.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 300;
constexpr int kShowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kChangeTimeoutMs = kProgramReactionTimeoutMs;
// How long an unseen program is watched for frames.
constexpr int kUnseenWhileMs = 1000;

// A dialog with the host as its preview pane, the program inside, and a
// second dialog, not yet mapped, that the pane can be moved into.
struct Scene {
  ProgramUnderTest program;
  Window dialog = None;
  Window host = None;
  Window otherDialog = None;
  Window cover = None;
};

Window MakeWindow(Display* display, Window parent, bool mapped) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, parent, 0, 0, kDialogWidth, kDialogHeight, 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
  if (mapped) XMapWindow(display, window);
  XSync(display, False);
  return window;
}

void Flush(Display* display) { XSync(display, False); }

struct UnseenCase {
  const char* name;
  std::function<void(Scene&)> hide;
  std::function<void(Scene&)> show;
};

void PrintTo(const UnseenCase& unseen, std::ostream* out) { *out << unseen.name; }

class UnseenHost : public testing::TestWithParam<UnseenCase> {};

TEST_P(UnseenHost, DrawsNothingUntilSeenAgain) {
  Scene scene;
  ProgramUnderTest::Options options;
  options.width = kScreenWidth;
  options.height = kScreenHeight;
  options.countSwaps = true;
  ASSERT_TRUE(scene.program.StartServer(options));
  Display* display = scene.program.display();
  const Window root = DefaultRootWindow(display);
  scene.dialog = MakeWindow(display, root, true);
  scene.host = MakeWindow(display, scene.dialog, true);
  scene.otherDialog = MakeWindow(display, root, false);
  ASSERT_TRUE(scene.program.StartProgram({"--window-id", WindowIdText(scene.host)}));
  ASSERT_TRUE(WaitUntil(kShowTimeoutMs,
                        [&] {
                          const std::vector<Window> children = MappedChildren(display, scene.host);
                          return children.size() == 1 &&
                                 DistinctColours(GrabPicture(display, children[0])) > 100;
                        }))
      << "no picture inside the host; " << scene.program.SwapsSoFar() << " frames shown\n"
      << scene.program.StandardError();

  EXPECT_TRUE(scene.program.WaitForFrames(3, kChangeTimeoutMs)) << "the program was not drawing";
  const double seen = scene.program.CpuSecondsOver(kUnseenWhileMs);
  GetParam().hide(scene);
  // The server has made the change once the first round trip is back. It
  // reads the second only once it has sent out all it had to send, so the
  // news is then in the program's connection, read before it starts another
  // frame: only the frame under way may still be shown, however slowly it
  // runs. A program that kept drawing shows dozens in this while.
  Flush(display);
  Flush(display);
  const long atHiding = scene.program.SwapsSoFar();
  const double unseen = scene.program.CpuSecondsOver(kUnseenWhileMs);
  EXPECT_LE(scene.program.SwapsSoFar() - atHiding, 1) << "the unseen program kept drawing";

  GetParam().show(scene);
  Flush(display);
  EXPECT_TRUE(scene.program.WaitForFrames(3, kChangeTimeoutMs)) << "frames did not resume";
  std::printf("%s: %.1f%% of a core seen, %.1f%% unseen\n", GetParam().name, 100 * seen, 100 * unseen);
  EXPECT_EQ(scene.program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnseenHost,
    testing::Values(UnseenCase{"HostUnmapped", [](Scene& s) { XUnmapWindow(s.program.display(), s.host); },
                               [](Scene& s) { XMapWindow(s.program.display(), s.host); }},
                    UnseenCase{"DialogUnmapped",
                               [](Scene& s) { XUnmapWindow(s.program.display(), s.dialog); },
                               [](Scene& s) { XMapWindow(s.program.display(), s.dialog); }},
                    // Moved into another dialog while the program runs, the pane has new
                    // ancestors to follow, and the old one no longer counts.
                    UnseenCase{"MovedIntoAnUnmappedDialog",
                               [](Scene& s) {
                                 Display* display = s.program.display();
                                 XReparentWindow(display, s.host, s.otherDialog, 0, 0);
                                 XUnmapWindow(display, s.dialog);
                               },
                               [](Scene& s) { XMapWindow(s.program.display(), s.otherDialog); }},
                    UnseenCase{"Covered",
                               [](Scene& s) {
                                 Display* display = s.program.display();
                                 XSetWindowAttributes attributes = {};
                                 attributes.override_redirect = True;
                                 s.cover =
                                     XCreateWindow(display, DefaultRootWindow(display), 0, 0, kScreenWidth,
                                                   kScreenHeight, 0, CopyFromParent, InputOutput,
                                                   CopyFromParent, CWOverrideRedirect, &attributes);
                                 XMapRaised(display, s.cover);
                               },
                               [](Scene& s) { XDestroyWindow(s.program.display(), s.cover); }}),
    [](const testing::TestParamInfo<UnseenCase>& info) { return info.param.name; });

}  // namespace
