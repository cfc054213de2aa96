// The program as an X client of sway's Xwayland, as a sway user who forces X
// (--backend x11) runs it: it fills the output, and with the line the README
// gives for sway's configuration then the idle timer stays off while it runs
// full screen and fires after Escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/Bytes.h"
#include "tests/wayland/CompositorPicture.h"
#include "tests/wayland/CompositorRun.h"
#include "tests/wayland/IdleWatch.h"

namespace {

TEST(Xwayland, FillsTheOutputAndTheReadmesSwayLineKeepsTheSessionAwake) {
  CompositorRun run;
  HeadlessCompositor::Options options;
  options.configuration = {"for_window [instance=\"zintara\"] inhibit_idle fullscreen"};
  ASSERT_TRUE(run.Start(options, CompositorRun::Path::kXwayland));
  // sway makes an X window full screen once it has mapped it, which on a
  // loaded machine may come well after the window's first frames; before
  // that the window is a tiled view and its picture is not centred.
  ASSERT_TRUE(run.compositor.WaitForView(run.program.pid(), kProgramWindowTimeoutMs)) << run.Report();
  ASSERT_TRUE(
      WaitUntil(kProgramWindowTimeoutMs, [&] { return run.compositor.ViewOf(run.program.pid()).fullScreen; }))
      << "the program's window is not full screen\n"
      << run.Report();
  HostPicture picture;
  ASSERT_TRUE(run.WaitForKaleidoscope(&picture)) << Describe(picture) << " on the output\n" << run.Report();
  EXPECT_EQ(picture.width, options.width);
  EXPECT_EQ(picture.height, options.height);

  IdleWatch idle;
  ASSERT_TRUE(idle.Start(run.compositor, run.program.workingDirectory() + "/..")) << idle.Log();
  EXPECT_FALSE(idle.FiresWithin(IdleWatch::kQuietMs)) << "the idle timer fired under the full-screen program";
  ASSERT_TRUE(run.compositor.PressKey("Escape"));
  ASSERT_TRUE(run.program.WaitForExit(kProgramReactionTimeoutMs)) << run.Report();
  EXPECT_EQ(run.program.exitCode(), 0);
  EXPECT_TRUE(idle.FiresWithin(kProgramReactionTimeoutMs)) << "the idle timer never fired after Escape";
}

}  // namespace
