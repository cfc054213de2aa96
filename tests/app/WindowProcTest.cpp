// The window procedure's table, driven through the real WindowProc on a
// real window with a real scene.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <GL/gl.h>
#include <X11/Xlib.h>

#include "app/Application.h"
#include "app/WindowProc.h"
#include "platform/x11/Host.h"
#include "platform/linux/TestSeams.h"
#include "platform/x11/X11TestSeams.h"
#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/support/KeyMessageBits.h"
#include "tests/support/ShellFixture.h"

namespace {

// The virtual-key codes of letters equal their upper-case ASCII codes, so 0x4D is M and 0x50 is P.
constexpr WPARAM kKeyM = 0x4D;
constexpr WPARAM kKeyP = 0x50;

// Each test starts with a windowed pass set up, so window.hwnd and window.scene can be used
// straight away. Tests that need a window without a scene use the other fixture below.
class WindowProcTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StartWindowedPass();
  }

  // Calls the procedure directly instead of queueing the message, so its return value can be
  // checked and its effects are complete when this returns.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return WindowProc(window.hwnd, message, wParam, lParam);
  }

  // What a message may change, read before and after it.
  struct Observed {
    bool mirrorsOff;
    int patternIndex;
    int snapshots;
    int keepRunning;
    int fullscreenRequested;
    int active;
    int viewportWidth;
    int viewportHeight;
  };
  // Copies the values, so a result taken before a message stays as it was. It reads through
  // window.scene and therefore needs a scene.
  Observed Observe() const {
    return {window.scene->mirrorsOff,
            window.scene->currentPatternIndex,
            snapshotCounter,
            keepRunning,
            fullscreenRequested,
            window.active,
            window.scene->viewportWidth,
            window.scene->viewportHeight};
  }
};

void ExpectSame(const char* what, int before, int after) { EXPECT_EQ(before, after) << what << " changed"; }

// A screen-saver host's window, made by another client as a host makes it.
class HostWindowFromAnotherClient {
 public:
  // The connection is separate from the program's, so XSync has to wait until the server has
  // created the window; only then can its id be used from another connection. If the display
  // cannot be opened, window_ stays None, which the test checks for.
  HostWindowFromAnotherClient() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  // Closing the connection makes the server destroy the window created on it, so this object must
  // outlive any pass that runs inside that window.
  ~HostWindowFromAnotherClient() {
    if (display_) XCloseDisplay(display_);
  }
  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_ = None;
};

// One table for the keys, in a window of its own and in a host's window:
// inside a host F1 leaves the mode alone, every other key does the same.
TEST_F(WindowProcTest, KeyDownsActOrGoToTheDefaultInAndOutOfAHost) {
  enum Effect { kQuit, kModeToggle, kSnapshot, kMirrors, kNextPattern, kNothing, kDefault };
  struct Case {
    WPARAM key;
    Effect effect;
    Effect inHost;
  };
  // The keys 255 and 256 lie on either side of the limit below which keys are taken. 0x14D is M
  // plus 0x100: a procedure that kept only the low byte would see 0x4D and toggle the mirrors.
  const Case cases[] = {
      {VK_ESCAPE, kQuit, kQuit},
      {VK_F1, kModeToggle, kNothing},
      {kKeyP, kSnapshot, kSnapshot},
      {kKeyM, kMirrors, kMirrors},
      {VK_RIGHT, kNextPattern, kNextPattern},
      {255, kNothing, kNothing},
      {VK_F4, kNothing, kNothing},
      {256, kDefault, kDefault},
      {0x14D, kDefault, kDefault},
      {0xFFFF, kDefault, kDefault},
  };
  // Declared outside the loop so that the host's window still exists when the hosted pass is torn
  // down after it.
  HostWindowFromAnotherClient host;
  for (const bool hosted : {false, true}) {
    if (hosted) {
      // The next pass, in the host's window.
      ASSERT_NE(host.window(), None);
      // The host has to be chosen before StartWindowedPass, which then makes its window inside it.
      // The old scene and window are taken down first, because the fixture holds one of each.
      ASSERT_EQ(platform::x11::UseHostWindow(host.window()), platform::x11::HostResult::kInUse);
      delete window.scene;
      window.scene = nullptr;
      DestroyGlWindow(window);
      StartWindowedPass();
    }
    ASSERT_EQ(IsWindowInHost(window.hwnd), hosted);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << c.key << (hosted ? " in a host" : " in its own window"));
      const Effect effect = hosted ? c.inHost : c.effect;
      // The Escape case leaves this at 0, so it is set again before each key; otherwise later rows
      // would inherit that result.
      keepRunning = 1;
      defWindowProcCalls.clear();
      const Observed before = Observe();
      EXPECT_EQ(Send(WM_KEYDOWN, c.key), 0);
      const Observed after = Observe();
      const std::vector<UINT> posted = TakeMessageNumbers();

      // F1 only posts WM_MODE_TOGGLE. The request for fullscreen must still be unchanged here,
      // since it flips when that message is handled.
      EXPECT_EQ(posted, effect == kQuit         ? std::vector<UINT>{WM_QUIT}
                        : effect == kModeToggle ? std::vector<UINT>{WM_MODE_TOGGLE}
                                                : std::vector<UINT>{});
      EXPECT_EQ(after.keepRunning, effect == kQuit ? 0 : 1);
      ExpectSame("fullscreenRequested", before.fullscreenRequested, after.fullscreenRequested);
      EXPECT_EQ(after.snapshots, before.snapshots + (effect == kSnapshot ? 1 : 0));
      EXPECT_EQ(after.mirrorsOff, effect == kMirrors ? !before.mirrorsOff : before.mirrorsOff);
      // The patterns wrap round after eight: from index 7 the right arrow leads to 0.
      EXPECT_EQ(after.patternIndex,
                effect == kNextPattern ? (before.patternIndex + 1) % 8 : before.patternIndex);
      ASSERT_EQ(defWindowProcCalls.size(), effect == kDefault ? 1u : 0u);
      if (effect == kDefault) {
        EXPECT_EQ(defWindowProcCalls[0].wParam, c.key);
      }
    }
  }
  // The windows of later tests are their own again.
  delete window.scene;
  window.scene = nullptr;
  DestroyGlWindow(window);
  platform::x11::StopUsingHostWindowForTest();
}

// Releasing Escape or P is consumed without quitting or reaching the default; from 256 on, a
// release is passed along.
TEST_F(WindowProcTest, KeyUpsAreTakenBelow256) {
  EXPECT_EQ(Send(WM_KEYUP, VK_ESCAPE), 0);
  EXPECT_EQ(Send(WM_KEYUP, kKeyP), 0);
  EXPECT_TRUE(defWindowProcCalls.empty());
  EXPECT_EQ(keepRunning, 1);
  Send(WM_KEYUP, 256);
  ASSERT_EQ(defWindowProcCalls.size(), 1u);
  EXPECT_EQ(defWindowProcCalls[0].message, WM_KEYUP);
}

TEST_F(WindowProcTest, AltKeysNeverReachTheSceneAndAltF4Closes) {
  const Observed before = Observe();
  Send(WM_SYSKEYDOWN, kKeyM, kAltDown);
  Send(WM_SYSKEYDOWN, VK_ESCAPE, kAltDown);
  Send(WM_SYSKEYDOWN, kKeyP, kAltDown);
  const Observed after = Observe();
  ExpectSame("mirrors", before.mirrorsOff, after.mirrorsOff);
  ExpectSame("snapshots", before.snapshots, after.snapshots);
  EXPECT_EQ(keepRunning, 1);
  EXPECT_TRUE(TakeMessages().empty());

  // Drops whatever the three Alt keys above recorded, so that the count below belongs to Alt+F4
  // alone.
  defWindowProcCalls.clear();
  Send(WM_SYSKEYDOWN, VK_F4, kAltDown);
  // The default turns it into SC_CLOSE, which the procedure hands back, and
  // the default's WM_CLOSE ends the run without destroying the window.
  ASSERT_EQ(defWindowProcCalls.size(), 2u);
  EXPECT_EQ(defWindowProcCalls[1].message, WM_SYSCOMMAND);
  EXPECT_EQ(defWindowProcCalls[1].wParam, SC_CLOSE);
  EXPECT_EQ(keepRunning, 0);
  EXPECT_EQ(TakeMessageNumbers(), std::vector<UINT>{WM_QUIT});
  EXPECT_TRUE(IsWindow(window.hwnd));
}

// Codes a few above the two commands must still reach the default, so a comparison that masked off
// the low four bits would fail here.
TEST_F(WindowProcTest, OnlyTheExactScreenSaverAndMonitorCommandsAreSwallowed) {
  struct Case {
    WPARAM command;
    bool swallowed;
  };
  const Case cases[] = {
      {SC_SCREENSAVE, true},        {SC_MONITORPOWER, true},       {SC_SCREENSAVE + 1, false},
      {SC_MONITORPOWER + 2, false}, {SC_MONITORPOWER + 15, false}, {SC_MOVE, false},
      {SC_MAXIMIZE, false},         {SC_KEYMENU, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "command 0x" << c.command);
    defWindowProcCalls.clear();
    // The result is 0 whether the command is swallowed or passed on, so only the recorded default
    // calls tell the two apart.
    EXPECT_EQ(Send(WM_SYSCOMMAND, c.command, c.command == SC_MONITORPOWER + 2 ? 2 : 0), 0);
    ASSERT_EQ(defWindowProcCalls.size(), c.swallowed ? 0u : 1u);
    if (!c.swallowed) {
      EXPECT_EQ(defWindowProcCalls[0].wParam, c.command);
    }
    EXPECT_EQ(keepRunning, 1);
  }
}

TEST_F(WindowProcTest, SystemCloseEndsTheRunThroughWmClose) {
  Send(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_EQ(keepRunning, 0);
  EXPECT_EQ(TakeMessageNumbers(), std::vector<UINT>{WM_QUIT});
  EXPECT_TRUE(IsWindow(window.hwnd));
}

TEST_F(WindowProcTest, CloseRequestsQuitAndKeepsTheWindow) {
  EXPECT_EQ(Send(WM_CLOSE, 0), 0);
  EXPECT_EQ(keepRunning, 0);
  EXPECT_EQ(TakeMessageNumbers(), std::vector<UINT>{WM_QUIT});
  EXPECT_TRUE(IsWindow(window.hwnd));
  // The default handling of WM_CLOSE destroys the window, so the message must not get there.
  EXPECT_TRUE(defWindowProcCalls.empty());
}

// The request starts at 1, hence 0, 1, 0. WM_QUIT ends only the pass: keepRunning stays 1, unlike
// after a close.
TEST_F(WindowProcTest, ModeToggleFlipsTheRequestAndEndsThePass) {
  for (int expected : {0, 1, 0}) {
    defWindowProcCalls.clear();
    Send(WM_MODE_TOGGLE, 0);
    EXPECT_EQ(fullscreenRequested, expected);
    EXPECT_EQ(keepRunning, 1);
    EXPECT_EQ(TakeMessageNumbers(), std::vector<UINT>{WM_QUIT});
    ASSERT_EQ(defWindowProcCalls.size(), 1u);
    EXPECT_EQ(defWindowProcCalls[0].message, WM_MODE_TOGGLE);
  }
}

TEST_F(WindowProcTest, SizesResizeTheSceneAndSwitchFrames) {
  struct Case {
    WPARAM kind;
    LPARAM size;
    int active;
    int width;
    int height;
    bool toDefault;
  };
  // The rows run in order and build on each other. A minimise clears active but keeps the last
  // size, so the third row still expects 640 by 480. Read as signed, 0xFFFF would become -1. The
  // last two rows go to the default and leave the size and active as the row before set them.
  const Case cases[] = {
      {SIZE_MINIMIZED, 0, 0, 1016, 704, false},
      {SIZE_RESTORED, MAKELPARAM(640, 480), 1, 640, 480, false},
      {SIZE_MINIMIZED, 0, 0, 640, 480, false},
      {SIZE_MAXIMIZED, MAKELPARAM(1000, 700), 1, 1000, 700, false},
      // Both words are unsigned.
      {SIZE_RESTORED, MAKELPARAM(0xFFFF, 0), 1, 0xFFFF, 0, false},
      {SIZE_MAXSHOW, MAKELPARAM(10, 10), 1, 0xFFFF, 0, true},
      {SIZE_MAXHIDE, MAKELPARAM(10, 10), 1, 0xFFFF, 0, true},
  };
  window.scene->Resize(1016, 704);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    defWindowProcCalls.clear();
    EXPECT_EQ(Send(WM_SIZE, c.kind, c.size), 0);
    EXPECT_EQ(window.active, c.active);
    EXPECT_EQ(window.scene->viewportWidth, c.width);
    EXPECT_EQ(window.scene->viewportHeight, c.height);
    EXPECT_EQ(defWindowProcCalls.size(), c.toDefault ? 1u : 0u);
  }
}

TEST_F(WindowProcTest, OtherMessagesGoToTheDefault) {
  for (UINT message : {WM_USER + 7, WM_DESTROY, WM_SYSKEYUP, 0x000Fu}) {
    defWindowProcCalls.clear();
    Send(message, 0);
    ASSERT_EQ(defWindowProcCalls.size(), 1u);
    EXPECT_EQ(defWindowProcCalls[0].message, message);
  }
  // Even WM_DESTROY does not end the run.
  EXPECT_EQ(keepRunning, 1);
}

class WindowProcWithoutSceneTest : public ShellFixture {};

TEST_F(WindowProcWithoutSceneTest, SizesAndKeysBeforeTheSceneChangeNothing) {
  MakeWindow(0);
  // With no scene to ask, the GL viewport shows whether a size message had an effect.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  WindowProc(window.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200));
  // The first size met a window without a scene; this one also finds no current window. The
  // pointer is put back before the keys are sent.
  currentWindow = nullptr;
  WindowProc(window.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 100));
  currentWindow = &window;
  GLint after[4];
  glGetIntegerv(GL_VIEWPORT, after);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(after, after + 4));

  const int snapshots = snapshotCounter;
  EXPECT_EQ(WindowProc(window.hwnd, WM_KEYDOWN, kKeyP, 0), 0);
  EXPECT_EQ(WindowProc(window.hwnd, WM_KEYDOWN, kKeyM, 0), 0);
  EXPECT_EQ(snapshotCounter, snapshots);
}

TEST_F(WindowProcWithoutSceneTest, AWindowWithoutItsRecordLeavesEverythingToTheDefault) {
  // Made without a creation parameter, the window has no record to act on.
  HWND bare = CreateWindowEx(0, "OpenGL", "bare", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             application.windowClass.hinstance, nullptr);
  ASSERT_NE(bare, nullptr);
  // Creating the window may itself have sent messages to the default; clearing them leaves just
  // the two sent below to count.
  defWindowProcCalls.clear();
  WindowProc(bare, WM_KEYDOWN, VK_ESCAPE, 0);
  WindowProc(bare, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(defWindowProcCalls.size(), 2u);
  EXPECT_EQ(keepRunning, 1);
  DestroyWindow(bare);
}

}  // namespace
