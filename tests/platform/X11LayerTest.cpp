// The Win32-shaped layer over X as the shell relies on it: real key events
// become key messages, the window manager's doings become size and close
// messages, the cursor follows its display count, and the screen saver is
// held off while a window exists.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include <functional>

#include "app/MessagePump.h"
#include "platform/linux/TestSeams.h"
#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"
#include "scene/KaleidoscopeScene.h"
#include "tests/support/KeyMessageBits.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XClient.h"

namespace {

// The test's own connection, as another client would be.
class OtherClient {
 public:
  OtherClient() : display_(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (display_) XCloseDisplay(display_);
  }
  Display* display() const { return display_; }

  void Key(KeySym key, bool press) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), press ? True : False, CurrentTime);
    XSync(display_, False);
  }
  void Tap(KeySym key) {
    Key(key, true);
    Key(key, false);
  }

 private:
  Display* display_;
};

class X11LayerTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_NE(client.display(), nullptr);
    MakeWindow(0);
    native = platform::x11::NativeWindowForTest(window.hwnd);
    WaitForFocus();
    TakeMessages();
  }

  // Without a window manager the layer takes the focus once the window is
  // mapped, which it learns while messages are looked at.
  void WaitForFocus() {
    const bool focused = WaitUntil(10000, [&] {
      TakeMessages();
      Window focus = None;
      int revert = 0;
      XGetInputFocus(client.display(), &focus, &revert);
      return focus == native;
    });
    ASSERT_TRUE(focused) << "the window never got the focus";
  }

  // The messages that come until `done` holds of them, or 10 s have gone.
  std::vector<MSG> MessagesUntil(const std::function<bool(const std::vector<MSG>&)>& done) {
    std::vector<MSG> all;
    WaitUntil(10000, [&] {
      for (const MSG& message : TakeMessages()) all.push_back(message);
      return done(all);
    });
    return all;
  }

  // At least `count` messages, then every other one already on its way:
  // the server answers a round trip after every event it sent before, so
  // what another client's synced requests brought about is all there.
  std::vector<MSG> MessagesAfter(size_t count) {
    std::vector<MSG> all = MessagesUntil([count](const std::vector<MSG>& m) { return m.size() >= count; });
    XSync(platform::x11::Connection(), False);
    for (const MSG& message : TakeMessages()) all.push_back(message);
    return all;
  }

  OtherClient client;
  unsigned long native = 0;
};

TEST_F(X11LayerTest, KeyEventsBecomeKeyMessagesWithWindowsCodes) {
  client.Tap(XK_Escape);
  client.Key(XK_Shift_L, true);
  client.Tap(XK_p);
  client.Key(XK_Shift_L, false);
  client.Tap(XK_KP_5);
  client.Key(XK_Alt_L, true);
  client.Tap(XK_m);
  client.Key(XK_Alt_L, false);

  struct Expected {
    UINT message;
    WPARAM code;
    bool alt;
  };
  const Expected expected[] = {
      {WM_KEYDOWN, VK_ESCAPE, false}, {WM_KEYUP, VK_ESCAPE, false}, {WM_KEYDOWN, VK_SHIFT, false},
      {WM_KEYDOWN, 0x50, false},      {WM_KEYUP, 0x50, false},      {WM_KEYUP, VK_SHIFT, false},
      {WM_KEYDOWN, 0x0C, false},      {WM_KEYUP, 0x0C, false},      {WM_SYSKEYDOWN, VK_MENU, true},
      {WM_SYSKEYDOWN, 0x4D, true},    {WM_SYSKEYUP, 0x4D, true},    {WM_SYSKEYUP, VK_MENU, true},
  };
  const std::vector<MSG> messages = MessagesAfter(sizeof expected / sizeof expected[0]);
  ASSERT_EQ(messages.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "message " << i);
    EXPECT_EQ(messages[i].message, expected[i].message);
    EXPECT_EQ(messages[i].wParam, expected[i].code);
    EXPECT_EQ((messages[i].lParam & kAltDown) != 0, expected[i].alt);
    const bool release = expected[i].message == WM_KEYUP || expected[i].message == WM_SYSKEYUP;
    EXPECT_EQ((messages[i].lParam & kReleased) != 0, release);
    EXPECT_EQ(messages[i].lParam & 0xFFFF, 1) << "repeat count";
  }
}

TEST_F(X11LayerTest, AHeldKeyRepeatsAsKeyDownsWithOneKeyUp) {
  client.Key(XK_p, true);
  std::vector<MSG> messages = MessagesUntil([](const std::vector<MSG>& m) { return m.size() >= 3; });
  client.Key(XK_p, false);
  for (const MSG& message :
       MessagesUntil([](const std::vector<MSG>& m) { return !m.empty() && m.back().message == WM_KEYUP; })) {
    messages.push_back(message);
  }

  ASSERT_GE(messages.size(), 3u) << "the server did not repeat the key";
  for (size_t i = 0; i + 1 < messages.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "message " << i);
    EXPECT_EQ(messages[i].message, WM_KEYDOWN);
    EXPECT_EQ(messages[i].wParam, 0x50u);
    // Repeats say the key was down already.
    EXPECT_EQ((messages[i].lParam & kWasDown) != 0, i > 0);
  }
  EXPECT_EQ(messages.back().message, WM_KEYUP);
}

TEST_F(X11LayerTest, AResizeFromOutsideBecomesWmSize) {
  XResizeWindow(client.display(), native, 300, 200);
  XSync(client.display(), False);
  const std::vector<MSG> messages = MessagesAfter(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_SIZE);
  EXPECT_EQ(messages[0].wParam, SIZE_RESTORED);
  EXPECT_EQ(LOWORD(messages[0].lParam), 300);
  EXPECT_EQ(HIWORD(messages[0].lParam), 200);
}

TEST_F(X11LayerTest, AWindowDestroyedByAnotherClientIsClosed) {
  XDestroyWindow(client.display(), native);
  XSync(client.display(), False);
  const std::vector<MSG> messages = MessagesAfter(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  // The rest of the pass still works on what is left.
  EXPECT_FALSE(SwapBuffers(window.hdc));
  EXPECT_EQ(DestroyGlWindow(window), 1);
  EXPECT_EQ(platform::subset::LiveObjectsForTest().windows, 0);
}

// A host destroys its window, and ours inside, while a frame is on its way:
// the frames drawn before the news arrives go to a window that is gone.
TEST_F(X11LayerTest, FramesDrawnAfterAnotherClientDestroyedTheWindowDoNoHarm) {
  MakeScene();
  RunFrameStep(window);
  glFinish();
  XDestroyWindow(client.display(), native);
  XSync(client.display(), False);
  // Not a look at the queue between them: the layer still thinks it lives.
  for (int frame = 0; frame < 3; ++frame) {
    window.scene->RenderFrame(kRenderMirrored);
    SwapBuffers(window.hdc);
  }
  glFinish();
  const std::vector<UINT> messages = TakeMessageNumbers();
  EXPECT_EQ(messages, std::vector<UINT>{WM_CLOSE});
  EXPECT_EQ(DestroyGlWindow(window), 1);
}

// Another client's window over ours, from the screen's corner; None when it
// could not be made.
Window CoverWindow(Display* display, unsigned width, unsigned height) {
  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  const Window cover =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  return cover;
}

// A window nobody can see is minimised for the shell, with the messages
// Windows sends then, and restored once it can be seen again.
TEST_F(X11LayerTest, AWindowThatCannotBeSeenIsMinimisedUntilItCanBeSeenAgain) {
  Display* other = client.display();
  const int screenWidth = DisplayWidth(other, DefaultScreen(other));
  const int screenHeight = DisplayHeight(other, DefaultScreen(other));
  Window cover = None;
  const struct {
    const char* how;
    std::function<void()> hide;
    std::function<void()> show;
    bool minimised;
  } cases[] = {
      {"unmapped by another client", [&] { XUnmapWindow(other, native); }, [&] { XMapWindow(other, native); },
       true},
      {"covered entirely", [&] { cover = CoverWindow(other, screenWidth, screenHeight); },
       [&] { XDestroyWindow(other, cover); }, true},
      {"covered all but one column", [&] { cover = CoverWindow(other, window.width - 8 - 1, screenHeight); },
       [&] { XDestroyWindow(other, cover); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    c.hide();
    XSync(other, False);
    const std::vector<MSG> hidden = MessagesAfter(c.minimised ? 2 : 0);
    c.show();
    XSync(other, False);
    const std::vector<MSG> shown = MessagesAfter(c.minimised ? 2 : 0);
    if (!c.minimised) {
      EXPECT_TRUE(hidden.empty() && shown.empty()) << "a window in partial sight stopped drawing";
      continue;
    }
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].message, WM_SIZE);
    EXPECT_EQ(hidden[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(hidden[1].message, WM_ACTIVATE);
    EXPECT_EQ(hidden[1].wParam, MAKEWPARAM(WA_INACTIVE, 1));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(shown[0].wParam), WA_ACTIVE);
    EXPECT_EQ(shown[1].message, WM_SIZE);
    EXPECT_EQ(shown[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(shown[1].lParam), window.width - 8);
    EXPECT_EQ(HIWORD(shown[1].lParam), window.height - 64);
  }
}

TEST_F(X11LayerTest, TheCursorCountWorksAsOnWindows) {
  const int counts[] = {ShowCursor(FALSE), ShowCursor(FALSE), ShowCursor(TRUE),
                        ShowCursor(TRUE),  ShowCursor(TRUE),  ShowCursor(FALSE)};
  EXPECT_EQ(std::vector<int>(counts, counts + 6), (std::vector<int>{-1, -2, -1, 0, 1, 0}));
}

// With a one-second timeout: held off while either of two windows lives,
// the first of them gone too, and started once the last one goes.
TEST_F(X11LayerTest, TheScreenSaverWaitsForTheLastWindowToGo) {
  Display* other = client.display();
  HWND second = CreateWindowEx(0, "OpenGL", "second", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               application.windowClass.hinstance, nullptr);
  ASSERT_NE(second, nullptr);
  ShowWindow(second, SW_SHOWNORMAL);
  ASSERT_NE(platform::x11::NativeWindowForTest(second), None);
  XSetScreenSaver(other, 1, 0, DontPreferBlanking, AllowExposures);
  XForceScreenSaver(other, ScreenSaverReset);
  XSync(other, False);
  // Past the timeout by a second: the saver would have started by then.
  auto pastTheTimeout = [&] { return WaitUntil(20000, [&] { return IdleMilliseconds(other) >= 2000; }); };
  ASSERT_TRUE(pastTheTimeout());
  EXPECT_EQ(ScreenSaverState(other), ScreenSaverOff) << "started under two windows";

  DestroyGlWindow(window);
  XForceScreenSaver(other, ScreenSaverReset);
  XSync(other, False);
  ASSERT_TRUE(pastTheTimeout());
  EXPECT_EQ(ScreenSaverState(other), ScreenSaverOff) << "started with one window left";

  // Our connection stays open: only the layer's own restore lets it start.
  DestroyWindow(second);
  EXPECT_TRUE(WaitUntil(20000, [&] { return ScreenSaverState(other) == ScreenSaverOn; }))
      << "still held off after the last window went";
  XForceScreenSaver(other, ScreenSaverReset);
  XSetScreenSaver(other, 600, 600, DefaultBlanking, DefaultExposures);
  XSync(other, False);
}

// The search stops adding a configuration's cost once it can no longer win
// and starts from GLX's own choice; the result must still be the closest. A
// configuration that has exactly the buffering, colour, depth and stencil
// asked for, on the screen's own visual depth, with nothing extra, costs the
// least but for stereo, so one of those must be chosen where the server has
// any.
TEST_F(X11LayerTest, ThePixelFormatHasWhatIsAskedWhereTheServerHasIt) {
  struct Asked {
    DWORD flags;
    BYTE colour, depth, stencil;
  };
  const Asked table[] = {
      {PFD_DOUBLEBUFFER | PFD_STEREO, 32, 16, 0},  // the program's
      {PFD_DOUBLEBUFFER, 32, 24, 8},
      {PFD_DOUBLEBUFFER, 24, 0, 0},
      {0, 32, 16, 0},
      {0, 24, 24, 8},
  };
  Display* display = platform::x11::Connection();
  const int screenDepth = DefaultDepth(display, DefaultScreen(display));
  int count = 0;
  GLXFBConfig* all = glXGetFBConfigs(display, DefaultScreen(display), &count);
  ASSERT_NE(all, nullptr);
  auto get = [&](GLXFBConfig config, int attribute) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
  };
  auto exact = [&](GLXFBConfig config, const Asked& asked) {
    return get(config, GLX_DOUBLEBUFFER) == ((asked.flags & PFD_DOUBLEBUFFER) != 0) &&
           get(config, GLX_BUFFER_SIZE) == asked.colour && get(config, GLX_DEPTH_SIZE) == asked.depth &&
           get(config, GLX_STENCIL_SIZE) == asked.stencil;
  };
  int checked = 0;
  for (const Asked& asked : table) {
    SCOPED_TRACE(testing::Message() << "colour " << int(asked.colour) << ", depth " << int(asked.depth)
                                    << ", stencil " << int(asked.stencil) << ", flags " << asked.flags);
    bool available = false;
    for (int i = 0; i < count && !available; ++i) {
      XVisualInfo* visual = glXGetVisualFromFBConfig(display, all[i]);
      available = visual && visual->depth == screenDepth && exact(all[i], asked) &&
                  (get(all[i], GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) && get(all[i], GLX_SAMPLES) == 0 &&
                  get(all[i], GLX_CONFIG_CAVEAT) == GLX_NONE && get(all[i], GLX_ACCUM_RED_SIZE) == 0 &&
                  get(all[i], GLX_AUX_BUFFERS) == 0;
      if (visual) XFree(visual);
    }
    if (!available) continue;
    ++checked;
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | asked.flags;
    wanted.cColorBits = asked.colour;
    wanted.cDepthBits = asked.depth;
    wanted.cStencilBits = asked.stencil;
    const int format = ChoosePixelFormat(window.hdc, &wanted);
    GLXFBConfig chosen = platform::x11::PixelFormatConfig(display, format);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(exact(chosen, asked))
        << "format " << format << ": double " << get(chosen, GLX_DOUBLEBUFFER) << ", colour "
        << get(chosen, GLX_BUFFER_SIZE) << ", depth " << get(chosen, GLX_DEPTH_SIZE) << ", stencil "
        << get(chosen, GLX_STENCIL_SIZE);
    EXPECT_EQ(get(chosen, GLX_SAMPLES), 0);
  }
  XFree(all);
  EXPECT_GE(checked, 2) << "the server has too few plain configurations to tell";
}

TEST_F(X11LayerTest, ThePixelFormatIsTheClosestEvenWithoutStereo) {
  PIXELFORMATDESCRIPTOR wanted = {};
  wanted.nSize = sizeof wanted;
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO;
  wanted.cColorBits = 32;
  wanted.cDepthBits = 16;
  const int withStereo = ChoosePixelFormat(window.hdc, &wanted);
  wanted.dwFlags &= ~PFD_STEREO;
  EXPECT_NE(withStereo, 0);
  EXPECT_EQ(withStereo, ChoosePixelFormat(window.hdc, &wanted));
  // A window's format is set once.
  EXPECT_FALSE(SetPixelFormat(window.hdc, withStereo + 1, &wanted));
}

}  // namespace
