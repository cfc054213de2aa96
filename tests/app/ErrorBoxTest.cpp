// Start-up failures: the error box on standard error and on screen, and the
// run that ends after it.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "app/Application.h"
#include "images/LayerTextures.h"
#include "platform/posix/EndSignals.h"
#include "platform/linux/TestSeams.h"
#include "scene/KaleidoscopeScene.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/app/FailingAllocation.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XClient.h"

namespace {

// Each test makes one start-up step fail and runs the code under test on its own thread, while a
// second thread waits for the modal box and gets rid of it, since the call cannot return as long
// as the box is up. The helper thread therefore starts before the failing call and is joined
// before its plain bool is read. Afterwards the tests look at the captured text, at keepRunning or
// at what is still alive.
class ErrorBoxTest : public ShellFixture {};

TEST_F(ErrorBoxTest, AWindowThatCannotBeMadeEndsTheRunAfterTheBox) {
  for (int fullscreen : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "fullscreen " << fullscreen);
    fullscreenRequested = fullscreen;
    // The previous round ends with this at 0, so each round has to set it again.
    keepRunning = 1;
    bool boxSeen = false;
    std::thread dismisser = DismissErrorBoxWhenShown(&boxSeen);
    // wglMakeCurrent needs a device context and a rendering context, so failing here leaves the
    // pass a window and both contexts to unwind.
    platform::subset::FailNextCallForTest(platform::subset::SubsetCall::kWglMakeCurrent);
    testing::internal::CaptureStderr();
    RunPass(application);
    const std::string written = testing::internal::GetCapturedStderr();
    dismisser.join();
    EXPECT_TRUE(boxSeen) << "no dialog titled Error with the focus";
    EXPECT_NE(written.find("Error: Error Creating OpenGL Window"), std::string::npos) << written;
    EXPECT_EQ(keepRunning, 0);
    EXPECT_EQ(window.scene, nullptr);
    EXPECT_EQ(window.hwnd, nullptr);
    // The null handle above only shows that the struct was cleared; this count shows that the
    // window itself is gone.
    EXPECT_EQ(platform::subset::LiveObjectsForTest().windows, 0);
  }
}

// Each of the scene's own allocations that fails ends the run as a window
// that cannot be made does: the box, and nothing left behind.
TEST_F(ErrorBoxTest, ASceneThatCannotBeAllocatedEndsTheRunAfterTheBox) {
  // An allocation is recognised by its size alone, and only in the nothrow forms of new. The
  // sprites entry, 20 times one Sprite, matches as long as the array form asks for no extra room,
  // which a non-trivial destructor in Sprite could add.
  const struct {
    const char* what;
    std::size_t size;
  } cases[] = {
      {"scene", sizeof(KaleidoscopeScene)},
      {"sprite layer", sizeof(SpriteLayer)},
      {"sprites", kSpriteCount * sizeof(Sprite)},
      {"texture records", sizeof(LayerTextures)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fullscreenRequested = 0;
    keepRunning = 1;
    bool boxSeen = false;
    std::thread dismisser = DismissErrorBoxWhenShown(&boxSeen);
    // A pass that runs after all is closed, so that the test can say so.
    std::atomic<bool> passEnded{false};
    std::thread closer([&passEnded] {
      // A pass that ends within 15 s needs no closing; otherwise RunPass might never return and
      // the test would hang.
      if (WaitUntil(15000, [&] { return passEnded.load(); })) return;
      Display* display = XOpenDisplay(nullptr);
      if (!display) return;
      for (Window running : ViewableWindowsNamed(display, "Zintara"))
        SendWindowManagerClose(display, running);
      XCloseDisplay(display);
    });
    // Armed last, just before the pass, so that no earlier allocation of the same size uses it up.
    FailNextAllocationOfSize(c.size);
    testing::internal::CaptureStderr();
    RunPass(application);
    const std::string written = testing::internal::GetCapturedStderr();
    // Set before the join, or the closer would wait out its 15 s and the test with it.
    passEnded = true;
    closer.join();
    dismisser.join();
    EXPECT_FALSE(AllocationFailurePending()) << "the pass never allocated " << c.size << " bytes";
    // Zero disarms a failure that was never used, which could otherwise strike in the next case.
    FailNextAllocationOfSize(0);
    EXPECT_TRUE(boxSeen) << "no dialog titled Error with the focus";
    EXPECT_NE(written.find("Error: Error Creating OpenGL Window"), std::string::npos) << written;
    EXPECT_EQ(keepRunning, 0);
    EXPECT_EQ(window.scene, nullptr);
    // Create sets this before the sprites and texture records are allocated, so in those two cases
    // null means that the layer was deleted again.
    EXPECT_EQ(currentLayer, nullptr);
    EXPECT_EQ(window.hwnd, nullptr);
    EXPECT_EQ(platform::subset::LiveObjectsForTest().windows, 0);
  }
}

TEST_F(ErrorBoxTest, ASecondRegistrationFailsWithItsBox) {
  bool boxSeen = false;
  std::thread dismisser = DismissErrorBoxWhenShown(&boxSeen);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RegisterWindowClass(application.windowClass), 0);
  const std::string written = testing::internal::GetCapturedStderr();
  dismisser.join();
  EXPECT_TRUE(boxSeen);
  EXPECT_NE(written.find("Error: RegisterClassEx Failed!"), std::string::npos) << written;
}

TEST_F(ErrorBoxTest, AnEndSignalTakesTheBoxAwayAndEndsTheRun) {
  // Must come before the signaller starts: uncaught, SIGTERM would end the whole test binary.
  platform::CatchEndSignals();
  bool stayed = false;
  std::thread signaller([&stayed] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    auto boxShown = [display] { return !ViewableWindowsNamed(display, "Error").empty(); };
    if (WaitUntil(10000, boxShown)) {
      kill(getpid(), SIGTERM);
      if (!WaitUntil(3000, [&] { return !boxShown(); })) {
        // OK ends it after all, and the test with it.
        stayed = true;
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), False, CurrentTime);
        XSync(display, False);
      }
    }
    XCloseDisplay(display);
  });
  fullscreenRequested = 1;
  keepRunning = 1;
  platform::subset::FailNextCallForTest(platform::subset::SubsetCall::kWglMakeCurrent);
  testing::internal::CaptureStderr();
  RunPass(application);
  // The text is not checked here, but the capture has to be ended before another can begin.
  testing::internal::GetCapturedStderr();
  signaller.join();
  EXPECT_FALSE(stayed) << "the box outlived SIGTERM";
  EXPECT_EQ(keepRunning, 0);
  EXPECT_EQ(platform::subset::LiveObjectsForTest().windows, 0);
}

}  // namespace
