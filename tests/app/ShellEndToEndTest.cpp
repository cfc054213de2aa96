// The real program in its own Xvfb (no window manager), driven by real key
// events.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

// Runs the real program as a separate process and drives it from outside with key events, window
// manager messages and X requests. It is judged by its windows, exit status and standard error. A
// test that needs a window waits for it before sending anything, since a key sent earlier could be
// lost, and most then end the program and let ExpectCleanExit wait for it. Each test or case has
// its own ProgramUnderTest, because ending the program is usually part of what is checked.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWindowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kExitTimeoutMs = kProgramReactionTimeoutMs;

// A failed ASSERT returns only from this helper, not from the test that called it. Callers
// therefore go on to wait for a window, and their own ASSERT stops them there.
void StartOrFail(ProgramUnderTest& program) {
  ProgramUnderTest::Options options;
  options.width = kWidth;
  options.height = kHeight;
  ASSERT_TRUE(program.Start(options));
}

// The position is fixed at 0,0 because both modes place their window in the top left corner; only
// the size differs.
void ExpectGeometry(ProgramUnderTest& program, Window window, int width, int height) {
  const ProgramUnderTest::Geometry geometry = program.GeometryOf(window);
  EXPECT_EQ(geometry.x, 0);
  EXPECT_EQ(geometry.y, 0);
  EXPECT_EQ(geometry.width, width);
  EXPECT_EQ(geometry.height, height);
}

// Waits first, since the exit code means something only once the process has ended. exitedNormally
// tells a real exit from death by a signal.
void ExpectCleanExit(ProgramUnderTest& program) {
  ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs)) << "the program did not end";
  EXPECT_TRUE(program.exitedNormally());
  EXPECT_EQ(program.exitCode(), 0);
}

TEST(ShellEndToEnd, FreshStartShowsOneWindowOfTheDesktopsSize) {
  ProgramUnderTest program;
  StartOrFail(program);
  const Window window = program.WaitForWindow(kWindowTimeoutMs);
  ASSERT_NE(window, None);
  EXPECT_EQ(program.Windows().size(), 1u);
  ExpectGeometry(program, window, kWidth, kHeight);
  program.PressKey(XK_Escape);
  ExpectCleanExit(program);
}

TEST(ShellEndToEnd, F1SwitchesToWindowedAndBackWithNewWindows) {
  ProgramUnderTest program;
  StartOrFail(program);
  const Window first = program.WaitForWindow(kWindowTimeoutMs);
  ASSERT_NE(first, None);

  program.PressKey(XK_F1);
  // The old window is passed as one to ignore; otherwise it could be taken for the new one while
  // it is still up.
  const Window second = program.WaitForWindow(kWindowTimeoutMs, {first});
  ASSERT_NE(second, None) << "no windowed window after F1";
  // Windowed mode is 8 narrower and 64 lower than the desktop: 792 by 536 on this 800 by 600
  // screen.
  ExpectGeometry(program, second, kWidth - 8, kHeight - 64);

  program.PressKey(XK_F1);
  const Window third = program.WaitForWindow(kWindowTimeoutMs, {first, second});
  ASSERT_NE(third, None) << "no third window after F1 again";
  ExpectGeometry(program, third, kWidth, kHeight);
  // The two earlier windows must be gone, not merely covered by the third.
  EXPECT_EQ(program.Windows().size(), 1u);

  program.PressKey(XK_Escape);
  ExpectCleanExit(program);
}

// What xprop, as a desktop reads it, says of `properties` of `window`.
std::string PropertiesOf(ProgramUnderTest& program, Window window, const std::string& properties) {
  const std::string command = "xprop -display " + std::string(DisplayString(program.display())) + " -id " +
                              std::to_string(window) + " " + properties + " 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

// The class instance that the application entry's StartupWMClass names.
std::string StartupWmClass() {
  std::ifstream entry(ZINTARA_DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind("StartupWMClass=", 0) == 0) return line.substr(15);
  }
  return "";
}

// What a desktop reads off the program's own window for its task bar and
// window switcher, full screen and after F1 in a window: the icon in each
// size of the program's icon file, the machine beside the process id, and
// a class that the application entry's StartupWMClass matches.
TEST(ShellEndToEnd, EachWindowGivesTheDesktopItsIconMachineAndClass) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const std::string startupClass = StartupWmClass();
  ASSERT_FALSE(startupClass.empty()) << "no StartupWMClass in " << ZINTARA_DESKTOP_ENTRY;
  ProgramUnderTest program;
  StartOrFail(program);
  Window window = program.WaitForWindow(kWindowTimeoutMs);
  ASSERT_NE(window, None);
  for (const char* mode : {"full screen", "windowed"}) {
    SCOPED_TRACE(mode);
    const std::string said =
        PropertiesOf(program, window, "WM_CLASS WM_CLIENT_MACHINE _NET_WM_PID _NET_WM_ICON");
    EXPECT_NE(said.find("WM_CLASS(STRING) = \"" + startupClass + "\", "), std::string::npos) << said;
    EXPECT_NE(said.find("WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\"\n"), std::string::npos)
        << said;
    EXPECT_NE(said.find("_NET_WM_PID(CARDINAL) = " + std::to_string(program.pid()) + "\n"), std::string::npos)
        << said;
    for (const char* size : {"16 x 16", "24 x 24", "32 x 32", "48 x 48"}) {
      EXPECT_NE(said.find(std::string("Icon (") + size + "):"), std::string::npos) << size << "\n" << said;
    }
    if (std::string(mode) == "windowed") break;
    program.PressKey(XK_F1);
    window = program.WaitForWindow(kWindowTimeoutMs, {window});
    ASSERT_NE(window, None) << "no windowed window after F1";
  }
  program.PressKey(XK_Escape);
  ExpectCleanExit(program);
}

TEST(ShellEndToEnd, EveryWayOfClosingEndsTheProgramCleanly) {
  struct Case {
    const char* name;
    std::function<void(ProgramUnderTest&, Window)> close;
  };
  const Case cases[] = {
      {"Escape", [](ProgramUnderTest& p, Window) { p.PressKey(XK_Escape); }},
      {"Alt+F4", [](ProgramUnderTest& p, Window) { p.PressKey(XK_F4, {XK_Alt_L}); }},
      {"the window manager's close",
       [](ProgramUnderTest& p, Window w) { SendWindowManagerClose(p.display(), w); }},
      {"the window destroyed by another client",
       [](ProgramUnderTest& p, Window w) {
         XDestroyWindow(p.display(), w);
         // Xlib buffers the request, and the wait that follows watches the process, so without the
         // flush the server might not get it.
         XFlush(p.display());
       }},
      {"Escape in windowed mode",
       [](ProgramUnderTest& p, Window w) {
         p.PressKey(XK_F1);
         // The second Escape must meet the windowed window; sent too early, it would only repeat
         // the fullscreen case.
         ASSERT_NE(p.WaitForWindow(kWindowTimeoutMs, {w}), None);
         p.PressKey(XK_Escape);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramUnderTest program;
    StartOrFail(program);
    const Window window = program.WaitForWindow(kWindowTimeoutMs);
    ASSERT_NE(window, None);
    c.close(program, window);
    ExpectCleanExit(program);
  }
}

TEST(ShellEndToEnd, AltWithOtherKeysDoesNotEndTheProgram) {
  ProgramUnderTest program;
  StartOrFail(program);
  const Window window = program.WaitForWindow(kWindowTimeoutMs);
  ASSERT_NE(window, None);
  // Alt+Escape and Alt+F1 are system keys: neither quits nor switches mode.
  program.PressKey(XK_Escape, {XK_Alt_L});
  program.PressKey(XK_F1, {XK_Alt_L});
  // False is the wanted result: the program is still running after a full second.
  EXPECT_FALSE(program.WaitForExit(1000));
  // F1 replaces the window with a new one, so the same single window id shows that the mode did
  // not switch.
  ASSERT_EQ(program.Windows(), std::vector<Window>{window});
  program.PressKey(XK_Escape);
  ExpectCleanExit(program);
}

// The server reports a suspended saver as merely off, so the test lets the
// saver's one-second timeout run out, as the server's idle time shows: it
// starts only once the program has ended. The suspension came with version
// 1.1 of the extension; a server that reports an older one is left alone,
// as one without the extension is.
TEST(ShellEndToEnd, ScreenSaverIsSuspendedWhileTheProgramRunsWhereTheServerCan) {
  struct Case {
    const char* version;  // reported to the program; null: the server's own (1.1)
    bool suspended;
  };
  const Case cases[] = {{nullptr, true}, {"1.0", false}, {"0.9", false}, {"2.0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "the server's own version");
    ProgramUnderTest program;
    ProgramUnderTest::Options options;
    options.width = kWidth;
    options.height = kHeight;
    ASSERT_TRUE(program.StartServer(options));
    std::vector<std::string> environment;
    if (c.version) {
      environment = PreloadEnvironment(ZINTARA_SAVER_VERSION_STAND_IN);
      environment.push_back(std::string("ZINTARA_TEST_SAVER_VERSION=") + c.version);
    }
    ASSERT_TRUE(program.StartProgram({}, environment));
    Display* display = program.display();
    ASSERT_NE(program.WaitForWindow(kWindowTimeoutMs), None);
    XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
    XForceScreenSaver(display, ScreenSaverReset);
    XSync(display, False);
    if (c.suspended) {
      ASSERT_TRUE(WaitUntil(20000, [&] { return IdleMilliseconds(display) >= 2000; }));
      EXPECT_EQ(ScreenSaverState(display), ScreenSaverOff) << "the saver started while the program ran";
    } else {
      EXPECT_TRUE(WaitUntil(20000, [&] { return ScreenSaverState(display) == ScreenSaverOn; }))
          << "the saver stayed off while the program ran";
    }
    program.PressKey(XK_Escape);
    ExpectCleanExit(program);
    EXPECT_TRUE(WaitUntil(20000, [&] { return ScreenSaverState(display) == ScreenSaverOn; }))
        << "the saver stayed off after the program";
  }
}

// Without a window the run has failed: status 1, after the box's text and a
// line that says which display it was, so that a host's log or a script
// reads it as the failure it is. A compositor that does not answer is named
// alone when there is no X display to fall back to.
TEST(ShellEndToEnd, WithoutADisplayTheProgramReportsTheDisplayAndFails) {
  struct Case {
    const char* display;
    const char* waylandDisplay;
    const char* line;
  };
  const Case cases[] = {
      {"", "", "zintara: DISPLAY is unset: no X display to open\n"},
      {":9999", "", "zintara: cannot open the X display \":9999\"\n"},
      {"not-a-display", "", "zintara: cannot open the X display \"not-a-display\"\n"},
      {"", "no-compositor-here", "zintara: cannot connect to the Wayland compositor no-compositor-here\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("DISPLAY=") + test.display + " WAYLAND_DISPLAY=" + test.waylandDisplay);
    ProgramUnderTest program;
    ProgramUnderTest::Options options;
    options.withServer = false;
    options.display = test.display;
    ASSERT_TRUE(program.StartServer(options));
    std::vector<std::string> environment;
    if (*test.waylandDisplay) {
      // A runtime folder without the compositor's socket in it.
      environment = {std::string("WAYLAND_DISPLAY=") + test.waylandDisplay,
                     "XDG_RUNTIME_DIR=" + program.workingDirectory()};
    }
    ASSERT_TRUE(program.StartProgram({}, environment));
    ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs)) << "the program did not end";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 1);
    const std::string written = program.StandardError();
    EXPECT_EQ(written, std::string(test.line) + "Error: Error Creating OpenGL Window\n");
  }
}

TEST(ShellEndToEnd, KeyFloodAndTinyResizesNeitherCrashNorHang) {
  ProgramUnderTest program;
  StartOrFail(program);
  const Window first = program.WaitForWindow(kWindowTimeoutMs);
  ASSERT_NE(first, None);

  // Scene keys, keys nobody uses, the keypad and shifted letters, all at once.
  const KeySym keys[] = {XK_Left, XK_Right, XK_Down, XK_1, XK_8, XK_m, XK_a, XK_KP_5, XK_space, XK_Up};
  // Each round presses all ten keys before releasing any, so they are down together: 40 rounds
  // make 800 events.
  for (int round = 0; round < 40; ++round) {
    for (KeySym key : keys) program.SendKey(key, true);
    for (KeySym key : keys) program.SendKey(key, false);
  }
  program.PressKey(XK_q, {XK_Shift_L});
  // Returns once the server has handled every event sent, so the 500 ms below start after the
  // flood.
  XSync(program.display(), False);
  EXPECT_FALSE(program.WaitForExit(500)) << "the program ended during the flood";

  // F1 is not among the flooded keys, so a new window proves that the program worked through the
  // queue and still answers.
  program.PressKey(XK_F1);
  const Window windowed = program.WaitForWindow(kWindowTimeoutMs, {first});
  ASSERT_NE(windowed, None) << "the program stopped answering keys";

  Display* display = program.display();
  // Height 1 is the smallest that X accepts; the width stays that of windowed mode, 792.
  XResizeWindow(display, windowed, kWidth - 8, 1);
  // X has no window of height 0; a window manager's synthetic notice can
  // still say so.
  XEvent notice = {};
  notice.xconfigure.type = ConfigureNotify;
  notice.xconfigure.event = windowed;
  notice.xconfigure.window = windowed;
  notice.xconfigure.width = kWidth - 8;
  notice.xconfigure.height = 0;
  XSendEvent(display, windowed, False, StructureNotifyMask, &notice);
  XFlush(display);
  EXPECT_FALSE(program.WaitForExit(1000)) << "the program ended after the resize";

  program.PressKey(XK_Escape);
  ExpectCleanExit(program);
}

TEST(ShellEndToEnd, LosingTheServerEndsTheProgramWithAMessage) {
  ProgramUnderTest program;
  StartOrFail(program);
  ASSERT_NE(program.WaitForWindow(kWindowTimeoutMs), None);
  // From here the test's own connection has no server either, so the checks below use only the
  // process and its output.
  program.StopServer();
  ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs)) << "the program outlived its server";
  EXPECT_TRUE(program.exitedNormally()) << "killed by a signal instead of ending";
  // Any failure status will do here; the message below tells this end from other failures.
  EXPECT_NE(program.exitCode(), 0);
  EXPECT_NE(program.StandardError().find("lost the connection to the X server"), std::string::npos)
      << program.StandardError();
}

}  // namespace
