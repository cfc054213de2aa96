// The real program under a real window manager: fullscreen and windowed
// through the manager's own means, minimising that stops the frames, and the
// manager's close.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTimeoutMs = kProgramWindowTimeoutMs;
constexpr const char* kWindowManager = "openbox";
// How long an unseen program is watched for frames.
constexpr int kUnseenWhileMs = 1500;

// The shell's `command -v` exits with 0 only when it finds the program, so the status alone
// answers the question and its output is thrown away.
bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Gives an empty list when the property is missing or is not a list of atoms, so callers need no
// error path. Xlib hands 32-bit items back as an array of longs, which is why the data can be read
// as Atom even where a long has 64 bits.
std::vector<Atom> AtomList(Display* display, Window window, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  // A missing property still returns Success, with the type set to None, so the type has to be
  // checked as well. The length of 64 counts 32-bit units and so allows up to 64 atoms.
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_ATOM) {
    const Atom* values = reinterpret_cast<const Atom*>(data);
    atoms.assign(values, values + count);
  }
  if (data) XFree(data);
  return atoms;
}

bool HasState(Display* display, Window window, const char* state) {
  const std::vector<Atom> states = AtomList(display, window, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(), XInternAtom(display, state, False)) != states.end();
}

// Asks the window manager for something in the EWMH way: the event names `window` but goes to the
// root, with the substructure masks through which a manager receives such requests. What `first`
// means depends on the message: who is asking for _NET_ACTIVE_WINDOW, on or off for
// _NET_SHOWING_DESKTOP, a timestamp for _NET_CLOSE_WINDOW.
void SendToRoot(Display* display, Window window, const char* message, long first) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = CurrentTime;
  event.xclient.data.l[2] = 1;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  // XSendEvent only queues the request; without the flush it could sit in the buffer while the
  // test waits for its effect.
  XFlush(display);
}

// IsViewable requires every ancestor to be mapped too, so a window whose frame was unmapped counts
// as hidden. A window that is merely covered remains viewable.
bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

class ShellWithWindowManager : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath(kWindowManager)) GTEST_SKIP() << kWindowManager << " is not installed";
    ProgramUnderTest::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.windowManager = kWindowManager;
    options.countSwaps = true;
    ASSERT_TRUE(program.Start(options));
    window = program.WaitForWindow(kTimeoutMs);
    ASSERT_NE(window, None);
  }

  // Call it last in a test: a failed ASSERT leaves only this helper, not the test that called it.
  void EndWithEscape() {
    program.PressKey(XK_Escape);
    ASSERT_TRUE(program.WaitForExit(kTimeoutMs));
    EXPECT_EQ(program.exitCode(), 0);
  }

  ProgramUnderTest program;
  Window window = None;
};

TEST_F(ShellWithWindowManager, FullscreenCoversTheScreenAboveOthers) {
  Display* display = program.display();
  const ProgramUnderTest::Geometry geometry = program.GeometryOf(window);
  EXPECT_EQ(geometry.x, 0);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_EQ(geometry.width, kWidth);
  EXPECT_EQ(geometry.height, kHeight);
  EXPECT_TRUE(HasState(display, window, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(HasState(display, window, "_NET_WM_STATE_ABOVE"));
  EndWithEscape();
}

TEST_F(ShellWithWindowManager, WindowedHasTheClientAreaAskedForInsideAFrameAtTheOrigin) {
  program.PressKey(XK_F1);
  const Window windowed = program.WaitForWindow(kTimeoutMs, {window});
  ASSERT_NE(windowed, None);
  const ProgramUnderTest::Geometry client = program.GeometryOf(windowed);
  // The frame's share is taken off the 800x600 asked for, which leaves a client area of 792x536.
  EXPECT_EQ(client.width, kWidth - 8);
  EXPECT_EQ(client.height, kHeight - 64);
  EXPECT_FALSE(HasState(program.display(), windowed, "_NET_WM_STATE_FULLSCREEN"));
  // The manager's frame holds the client below its title bar, and the frame
  // itself sits at the origin.
  const Window frame = ParentWindow(program.display(), windowed);
  // An unframed window has the root as its parent, and the root's own origin would satisfy the
  // checks on the outer geometry below.
  ASSERT_NE(frame, DefaultRootWindow(program.display())) << "the window manager did not frame the window";
  EXPECT_GT(client.y, 0);
  const ProgramUnderTest::Geometry outer = program.GeometryOf(frame);
  EXPECT_EQ(outer.x, 0);
  EXPECT_EQ(outer.y, 0);
  EndWithEscape();
}

// Minimised, or unmapped by the manager's "show desktop" (which leaves it in
// the normal state), or covered entirely by another client's window: nobody
// sees it, so it draws nothing until it can be seen again.
TEST_F(ShellWithWindowManager, UnseenTheProgramRendersNothingUntilSeenAgain) {
  Display* display = program.display();
  const Window root = DefaultRootWindow(display);
  Window cover = None;
  const struct {
    const char* how;
    std::function<void()> hide;
    std::function<bool()> hidden;
    std::function<void()> show;
  } cases[] = {
      {"minimised",
       [&] {
         XIconifyWindow(display, window, DefaultScreen(display));
         XFlush(display);
       },
       [&] { return !Viewable(display, window); },
       [&] { SendToRoot(display, window, "_NET_ACTIVE_WINDOW", 1); }},
      {"show desktop", [&] { SendToRoot(display, root, "_NET_SHOWING_DESKTOP", 1); },
       [&] { return !Viewable(display, window); },
       [&] { SendToRoot(display, root, "_NET_SHOWING_DESKTOP", 0); }},
      {"covered by another client's window",
       [&] {
         XSetWindowAttributes attributes = {};
         attributes.override_redirect = True;
         cover = XCreateWindow(display, root, 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect, &attributes);
         XMapRaised(display, cover);
         XFlush(display);
       },
       [&] { return Viewable(display, cover); },
       [&] {
         XDestroyWindow(display, cover);
         XFlush(display);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    EXPECT_TRUE(program.WaitForFrames(3, kTimeoutMs)) << "the program was not drawing";
    c.hide();
    ASSERT_TRUE(WaitUntil(kTimeoutMs, c.hidden)) << "the window stayed in sight";
    // The server has hidden the window. It reads this round trip only once
    // it has sent out all it had to send, so the news is then in the
    // program's connection, read before it starts another frame: only the
    // frame under way may still be shown, however slowly it runs. A program
    // that kept drawing shows dozens in this while.
    XSync(display, False);
    const long atHiding = program.SwapsSoFar();
    const double cpu = program.CpuSecondsOver(kUnseenWhileMs);
    EXPECT_LE(program.SwapsSoFar() - atHiding, 1) << "the unseen program kept drawing";
    std::printf("%s: %.1f%% of a core unseen\n", c.how, 100 * cpu / (kUnseenWhileMs / 1000.0));
    c.show();
    ASSERT_NE(program.WaitForWindow(kTimeoutMs), None);
    EXPECT_TRUE(program.WaitForFrames(3, kTimeoutMs)) << "frames did not resume";
  }
  EndWithEscape();
}

TEST_F(ShellWithWindowManager, TheManagersCloseEndsTheProgram) {
  program.PressKey(XK_F1);
  const Window windowed = program.WaitForWindow(kTimeoutMs, {window});
  ASSERT_NE(windowed, None);
  SendToRoot(program.display(), windowed, "_NET_CLOSE_WINDOW", CurrentTime);
  ASSERT_TRUE(program.WaitForExit(kTimeoutMs));
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
