// CreateGlWindow and DestroyGlWindow on a real X server, and the unwinding
// of every step that can fail.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <GL/gl.h>
#include <X11/Xlib.h>

#include "app/Application.h"
#include "platform/linux/TestSeams.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/XClient.h"

namespace {

using platform::subset::LiveObjectsForTest;
using platform::subset::SubsetCall;

// Mapped top-level windows titled "Zintara", seen from another connection.
int ZintaraWindowsOnScreen() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return -1;
  const int found = static_cast<int>(ViewableWindowsNamed(display, "Zintara").size());
  XCloseDisplay(display);
  return found;
}

class GlWindowTest : public ShellFixture {};

TEST_F(GlWindowTest, BothModesGiveACurrentDoubleBufferedContextOfTheRightSize) {
  struct Case {
    int fullscreen;
    int clientWidth;
    int clientHeight;
    int cursorCount;
  };
  const Case cases[] = {{1, 1024, 768, -1}, {0, 1016, 704, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fullscreen " << c.fullscreen);
    MakeWindow(c.fullscreen);
    EXPECT_EQ(window.active, 1);
    EXPECT_EQ(reinterpret_cast<GLWindow*>(GetWindowLongPtr(window.hwnd, GWLP_USERDATA)), &window);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window.hwnd, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, c.clientWidth);
    EXPECT_EQ(rect.bottom - rect.top, c.clientHeight);
    EXPECT_EQ(CursorCount(), c.cursorCount);
    EXPECT_EQ(ZintaraWindowsOnScreen(), 1);
    // The stereo request falls back to the closest format there is.
    GLboolean doubleBuffered = GL_FALSE;
    GLint depthBits = 0;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(doubleBuffered, GL_TRUE);
    EXPECT_EQ(depthBits, 16);
    // The size notice of the first show came while there was no scene.
    EXPECT_EQ(window.scene, nullptr);

    HWND hwnd = window.hwnd;
    EXPECT_EQ(DestroyGlWindow(window), 1);
    EXPECT_EQ(window.hwnd, nullptr);
    EXPECT_EQ(window.hdc, nullptr);
    EXPECT_EQ(window.hglrc, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CursorCount(), 0);
    EXPECT_EQ(LiveObjectsForTest().windows, 0);
    EXPECT_EQ(LiveObjectsForTest().renderingContexts, 0);
    EXPECT_EQ(ZintaraWindowsOnScreen(), 0);
  }
}

TEST_F(GlWindowTest, AFailedStepReleasesEverythingMadeBeforeIt) {
  const SubsetCall failing[] = {SubsetCall::kCreateWindowEx,    SubsetCall::kGetDC,
                                SubsetCall::kChoosePixelFormat, SubsetCall::kSetPixelFormat,
                                SubsetCall::kWglCreateContext,  SubsetCall::kWglMakeCurrent};
  for (int fullscreen : {1, 0}) {
    for (SubsetCall call : failing) {
      SCOPED_TRACE(testing::Message()
                   << "fullscreen " << fullscreen << ", failing call " << static_cast<int>(call));
      window.fullscreen = fullscreen;
      platform::subset::FailNextCallForTest(call);
      EXPECT_EQ(CreateGlWindow(window), 0);
      // The seam is spent: the call was really made.
      EXPECT_FALSE(platform::subset::ShouldFailForTest(call));
      EXPECT_EQ(window.hwnd, nullptr);
      EXPECT_EQ(window.hdc, nullptr);
      EXPECT_EQ(window.hglrc, nullptr);
      const platform::subset::LiveObjects live = LiveObjectsForTest();
      EXPECT_EQ(live.windows, 0);
      EXPECT_EQ(live.deviceContexts, 0);
      EXPECT_EQ(live.renderingContexts, 0);
      // Visible for the error box that follows.
      EXPECT_EQ(CursorCount(), 0);
      EXPECT_EQ(ZintaraWindowsOnScreen(), 0);
    }
  }
  // Nothing was left behind to spoil the next attempt.
  window.fullscreen = 1;
  EXPECT_EQ(CreateGlWindow(window), 1);
}

}  // namespace
