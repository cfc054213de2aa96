// The README's swayidle line, as a sway user puts it in their configuration:
// after the timeout swayidle starts the program, which fills the output and
// holds the idle timer off until Escape; swayidle, which waits for it (-w),
// goes on and starts it again at the next timeout.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Bytes.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wayland/CompositorPicture.h"

namespace {

// The window's title on either path, in swaymsg's criteria.
constexpr char kProgramView[] = "title=\"^Zintara$\"";

TEST(SwayidleLine, StartsItAtTheTimeoutAndAgainAfterEscape) {
  HeadlessCompositor compositor;
  // A sway session as users have it, with an Xwayland.
  HeadlessCompositor::Options options;
  options.xwayland = true;
  ASSERT_TRUE(compositor.Start(options));
  const std::string xDisplay = compositor.XwaylandDisplay();
  ASSERT_FALSE(xDisplay.empty()) << compositor.Log();
  const TemporaryFolder logs("zintara-swayidle");
  ASSERT_FALSE(logs.path().empty());
  const std::string& folder = logs.path();
  // swayidle started from sway's configuration has both variables; the
  // program picks its window system from them.
  ASSERT_GT(
      compositor.StartClient({"swayidle", "-d", "-w", "timeout", "1", std::string("exec ") + ProgramPath()},
                             folder + "/swayidle.log", {"DISPLAY=" + xDisplay}),
      0);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("start " + std::to_string(round));
    ASSERT_TRUE(WaitUntil(kProgramWindowTimeoutMs, [&] { return compositor.HasView(kProgramView); }))
        << "swayidle did not start the program; its log:\n"
        << ReadFileText(folder + "/swayidle.log");
    HostPicture picture;
    EXPECT_TRUE(WaitUntil(kProgramWindowTimeoutMs,
                          [&] {
                            picture = OutputPicture(compositor, folder);
                            return ShowsKaleidoscope(picture);
                          }))
        << DistinctColours(picture) << " colours on the output";
    ASSERT_TRUE(compositor.PressKey("Escape"));
    ASSERT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return !compositor.HasView(kProgramView); }))
        << "Escape did not end the program";
    // Input while the program's idle inhibitor was up (its Escape, pressed and
    // released at once) gives swayidle no resume: the next idle period starts
    // with input after the program has gone, as a person's next key would.
    ASSERT_TRUE(compositor.PressKey("Shift_L"));
  }
  compositor.Stop();
}

}  // namespace
