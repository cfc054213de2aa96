// How the program ends, in a host's window and in its own full-screen one:
// every end, even a death it cannot catch, leaves the X screen saver and
// display power management as they were; an end signal does that first and
// then ends the process, which the parent sees as death by that signal. The
// screen saver's suspension holds off DPMS too, and the server ends it with
// the client, so the program never asks DPMS for anything. Xvfb has no DPMS,
// so a preloaded stand-in plays the server's and logs whatever the program
// asks of it.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kShowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kExitTimeoutMs = kProgramReactionTimeoutMs;

using Lines = std::vector<std::string>;

struct EndedRun {
  ProgramUnderTest program;
  Window host = None;
  Window window = None;
  std::string dpmsLog;
};

// Starts the program with the DPMS stand-in, in a host window or full
// screen, and waits until it shows its window.
void Start(EndedRun& run, bool inHost) {
  ProgramUnderTest::Options options;
  ASSERT_TRUE(run.program.StartServer(options));
  Display* display = run.program.display();
  run.dpmsLog = run.program.workingDirectory() + "/dpms.log";
  std::vector<std::string> environment = DpmsStandInEnvironment(run.dpmsLog);
  if (inHost) {
    run.host = MakeHostWindow(display, 320, 240);
    environment.push_back("XSCREENSAVER_WINDOW=" + WindowIdText(run.host));
  }
  ASSERT_TRUE(run.program.StartProgram({}, environment));
  if (inHost) {
    ASSERT_TRUE(WaitUntil(kShowTimeoutMs, [&] {
      const std::vector<Window> children = MappedChildren(display, run.host);
      if (children.size() == 1) run.window = children[0];
      return children.size() == 1;
    }));
  } else {
    run.window = run.program.WaitForWindow(kShowTimeoutMs);
    ASSERT_NE(run.window, None);
  }
}

// `signal` 0: an exit with status 0; otherwise death by that signal.
void ExpectCleanEnd(EndedRun& run, int signal) {
  ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs)) << "the program did not end";
  if (signal == 0) {
    EXPECT_TRUE(run.program.exitedNormally()) << "ended by signal " << -run.program.exitCode();
    EXPECT_EQ(run.program.exitCode(), 0);
  } else {
    EXPECT_FALSE(run.program.exitedNormally()) << "exited with status " << run.program.exitCode();
    EXPECT_EQ(run.program.exitCode(), -signal) << "not ended by the signal sent";
  }
  EXPECT_EQ(run.program.StandardError(), "");
  EXPECT_TRUE(ScreenSaverComesOn(run.program.display())) << "the X screen saver stayed suspended";
}

struct SignalCase {
  const char* name;
  int signal;
  bool inHost;
};

// Test names stay readable and the same from build to build.
void PrintTo(const SignalCase& signalCase, std::ostream* out) { *out << signalCase.name; }

class EndSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndSignal, EndsInOrderWithScreenSaverAndPowerSavingRestored) {
  const SignalCase& signalCase = GetParam();
  EndedRun run;
  ASSERT_NO_FATAL_FAILURE(Start(run, signalCase.inHost));
  Display* display = run.program.display();
  // Inside a host the host is the screen saver: nothing to suspend.
  EXPECT_EQ(ScreenSaverComesOn(display), signalCase.inHost) << "suspended only in its own window";

  ASSERT_EQ(kill(run.program.pid(), signalCase.signal), 0);
  ExpectCleanEnd(run, signalCase.signal);
  EXPECT_EQ(FileLines(run.dpmsLog), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndSignal,
    testing::Values(SignalCase{"TermInHost", SIGTERM, true}, SignalCase{"IntInHost", SIGINT, true},
                    SignalCase{"HupInHost", SIGHUP, true}, SignalCase{"TermFullScreen", SIGTERM, false},
                    SignalCase{"IntFullScreen", SIGINT, false}, SignalCase{"HupFullScreen", SIGHUP, false}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

struct OwnWindowEnd {
  const char* name;
  std::function<void(EndedRun&)> end;
  // The signal the process dies by; 0 for an exit with status 0.
  int signal = 0;
};

void PrintTo(const OwnWindowEnd& end, std::ostream* out) { *out << end.name; }

class OwnWindowEnding : public testing::TestWithParam<OwnWindowEnd> {};

TEST_P(OwnWindowEnding, RestoresPowerSaving) {
  EndedRun run;
  ASSERT_NO_FATAL_FAILURE(Start(run, false));
  GetParam().end(run);
  ExpectCleanEnd(run, GetParam().signal);
  EXPECT_EQ(FileLines(run.dpmsLog), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OwnWindowEnding,
    testing::Values(OwnWindowEnd{"Escape", [](EndedRun& run) { run.program.PressKey(XK_Escape); }},
                    OwnWindowEnd{"AltF4", [](EndedRun& run) { run.program.PressKey(XK_F4, {XK_Alt_L}); }},
                    OwnWindowEnd{
                        "WindowManagerClose",
                        [](EndedRun& run) { SendWindowManagerClose(run.program.display(), run.window); },
                    },
                    OwnWindowEnd{"TermAfterF1",
                                 [](EndedRun& run) {
                                   run.program.PressKey(XK_F1);
                                   ASSERT_NE(run.program.WaitForWindow(kShowTimeoutMs, {run.window}), None);
                                   EXPECT_FALSE(ScreenSaverComesOn(run.program.display()))
                                       << "not suspended after F1";
                                   kill(run.program.pid(), SIGTERM);
                                 },
                                 SIGTERM}),
    [](const testing::TestParamInfo<OwnWindowEnd>& info) { return info.param.name; });

// Deaths the program cannot catch, full screen, where it holds the screen
// saver and power saving off: the server ends the suspension with the
// connection, and nothing else was changed. SIGSEGV stands for a crash in
// the GL driver.
struct Death {
  const char* name;
  int signal;
};

void PrintTo(const Death& death, std::ostream* out) { *out << death.name; }

class UncaughtDeath : public testing::TestWithParam<Death> {};

TEST_P(UncaughtDeath, LeavesScreenSaverAndPowerSavingAsTheyWere) {
  EndedRun run;
  ASSERT_NO_FATAL_FAILURE(Start(run, false));
  EXPECT_FALSE(ScreenSaverComesOn(run.program.display())) << "not suspended in its own window";
  ASSERT_EQ(kill(run.program.pid(), GetParam().signal), 0);
  ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs)) << "the program outlived the signal";
  EXPECT_FALSE(run.program.exitedNormally() && run.program.exitCode() == 0) << "ended as if in order";
  EXPECT_TRUE(ScreenSaverComesOn(run.program.display())) << "the X screen saver stayed suspended";
  EXPECT_EQ(FileLines(run.dpmsLog), Lines{}) << "asked DPMS for something";
}

INSTANTIATE_TEST_SUITE_P(Signals, UncaughtDeath,
                         testing::Values(Death{"Kill", SIGKILL}, Death{"Quit", SIGQUIT},
                                         Death{"Usr1", SIGUSR1}, Death{"Alrm", SIGALRM},
                                         Death{"Segv", SIGSEGV}),
                         [](const testing::TestParamInfo<Death>& info) { return info.param.name; });

// The lowest descriptor number a child of this test has free: the standard
// three are open, and a test runner may leave others open to it.
int LowestFreeDescriptorOfAChild() {
  int fd = 3;
  for (int flags; (flags = fcntl(fd, F_GETFD)) >= 0 && !(flags & FD_CLOEXEC);) ++fd;
  return fd;
}

// With one descriptor to spare beside those it starts with, the end
// signals' pipe cannot be made: the program says so and leaves the signals
// their default action, so SIGTERM still ends it, at once.
TEST(EndSignalsWithoutAPipe, SaysSoAndSigtermEndsItAtOnce) {
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.program = "/usr/bin/prlimit";
  // New descriptors take numbers below the limit: this leaves one free.
  const std::string limit = std::to_string(LowestFreeDescriptorOfAChild() + 1);
  ASSERT_TRUE(program.StartServer(options));
  ASSERT_TRUE(program.StartProgram({"--nofile=" + limit + ":" + limit, ProgramPath()}));
  const std::string line = "cannot catch SIGTERM, SIGINT and SIGHUP (no pipe for them: Too many open files)";
  ASSERT_TRUE(WaitUntil(kShowTimeoutMs, [&] {
    return program.StandardError().find(line) != std::string::npos;
  })) << program.StandardError();
  ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
  ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs));
  EXPECT_FALSE(program.exitedNormally()) << "exited with status " << program.exitCode();
  EXPECT_EQ(program.exitCode(), -SIGTERM);
}

}  // namespace
