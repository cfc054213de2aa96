// The pump: messages before frames, frames while active, and a blocked wait
// without processor use while minimised.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <time.h>

#include <atomic>
#include <chrono>

#include "app/Application.h"
#include "app/MessagePump.h"
#include "app/WindowProc.h"
#include "platform/PerformanceCounter.h"
#include "platform/linux/TestSeams.h"
#include "platform/x11/X11TestSeams.h"
#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "tests/support/ShellFixture.h"

namespace {

double ProcessCpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Frames the pump has rendered since the test's start, published from the
// pump's own thread each time the frame clock reads the counter (once a
// frame), for the thread that closes the window once there are enough.
std::atomic<int> framesSeen{0};
const KaleidoscopeScene* countedScene = nullptr;
int countedFrom = 0;

// The clock stands at the scene's start, so framesSinceFps counts every
// frame rendered.
int64_t StandingCounter() {
  if (countedScene) framesSeen = countedScene->framesSinceFps - countedFrom;
  return frameClock.baseCounter;
}

bool SeveralFramesSeen() { return framesSeen > 2; }

class MessagePumpTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StartWindowedPass();
    platform::SetPerformanceCounterForTest(StandingCounter, frameClock.frequency);
    framesBefore = window.scene->framesSinceFps;
    framesSeen = 0;
    countedFrom = framesBefore;
    countedScene = window.scene;
  }
  void TearDown() override {
    countedScene = nullptr;
    platform::SetPerformanceCounterForTest(nullptr, 0);
    ShellFixture::TearDown();
  }

  int FramesRendered() const { return window.scene->framesSinceFps - framesBefore; }
  unsigned long Native() const { return platform::x11::NativeWindowForTest(window.hwnd); }

  int framesBefore = 0;
};

TEST_F(MessagePumpTest, WaitingMessagesAreHandledBeforeAnyFrame) {
  const int pattern = window.scene->currentPatternIndex;
  for (int i = 0; i < 3; ++i) PostMessage(window.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  PostMessage(window.hwnd, WM_QUIT, 0, 0);
  RunMessagePump(window, application.message);
  EXPECT_EQ(window.scene->currentPatternIndex, (pattern + 3) % 8);
  EXPECT_EQ(FramesRendered(), 0);
  EXPECT_EQ(application.message.message, WM_QUIT);
  // WM_QUIT ends the pump but not the run.
  EXPECT_EQ(keepRunning, 1);
}

TEST_F(MessagePumpTest, MessagesOfOtherWindowsStayQueued) {
  HWND other = CreateWindowEx(0, "OpenGL", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                              application.windowClass.hinstance, nullptr);
  ASSERT_NE(other, nullptr);
  PostMessage(other, WM_USER + 3, 0, 0);
  PostMessage(window.hwnd, WM_QUIT, 0, 0);
  RunMessagePump(window, application.message);
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, other, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 3);
  DestroyWindow(other);
}

TEST_F(MessagePumpTest, AnActiveWindowRendersFramesUntilItIsClosed) {
  std::thread closer = CloseFromAnotherClientWhen(Native(), SeveralFramesSeen);
  RunMessagePump(window, application.message);
  closer.join();
  EXPECT_GT(FramesRendered(), 2);
  EXPECT_EQ(keepRunning, 0);
}

TEST_F(MessagePumpTest, AMinimisedWindowBlocksWithoutRenderingOrSpinning) {
  WindowProc(window.hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  ASSERT_EQ(window.active, 0);
  std::thread closer = CloseFromAnotherClientLater(Native(), 1500);
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  RunMessagePump(window, application.message);
  const double cpuUsed = ProcessCpuSeconds() - cpuStart;
  const double wallUsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  closer.join();
  EXPECT_EQ(FramesRendered(), 0);
  EXPECT_GE(wallUsed, 1.4) << "the pump did not wait for the close";
  // A busy loop would use about as much processor time as it waited.
  EXPECT_LT(cpuUsed, 0.1) << "the blocked pump used the processor";
  EXPECT_EQ(keepRunning, 0);
}

TEST_F(MessagePumpTest, RestoringAMinimisedWindowResumesFrames) {
  WindowProc(window.hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
  PostMessage(window.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 400));
  std::thread closer = CloseFromAnotherClientWhen(Native(), SeveralFramesSeen);
  RunMessagePump(window, application.message);
  closer.join();
  EXPECT_EQ(window.active, 1);
  EXPECT_EQ(window.scene->viewportWidth, 500);
  EXPECT_EQ(window.scene->viewportHeight, 400);
  EXPECT_GT(FramesRendered(), 2);
}

}  // namespace
