// Start-up failures: the error box on standard error and on screen, and the
// run that ends after it.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include "app/ShellState.h"
#include "platform/x11/TestSeams.h"
#include "tests/support/ShellFixture.h"

namespace {

class ErrorBoxTest : public ShellFixture {};

TEST_F(ErrorBoxTest, AWindowThatCannotBeMadeEndsTheRunAfterTheBox) {
  for (int fullscreen : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "fullscreen " << fullscreen);
    fullscreenRequested = fullscreen;
    keepRunning = 1;
    bool boxSeen = false;
    std::thread dismisser = DismissErrorBoxWhenShown(&boxSeen);
    platform::x11::FailNextCallForTest(platform::x11::SubsetCall::kWglMakeCurrent);
    testing::internal::CaptureStderr();
    RunPass(application);
    const std::string written = testing::internal::GetCapturedStderr();
    dismisser.join();
    EXPECT_TRUE(boxSeen) << "no dialog titled Error with the focus";
    EXPECT_NE(written.find("Error: Error Creating OpenGL Window"), std::string::npos) << written;
    EXPECT_EQ(keepRunning, 0);
    EXPECT_EQ(window.scene, nullptr);
    EXPECT_EQ(window.hwnd, nullptr);
    EXPECT_EQ(platform::x11::LiveObjectsForTest().windows, 0);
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

}  // namespace
