// The session's idle inhibition, on a real session bus (dbus-daemon
// --session) with the idle service's stand-in owning
// org.freedesktop.ScreenSaver on it and logging each call: one Inhibit per
// full-screen pass outside a host, given back on every end; nothing in a
// host's window or in a window of its own; without the bus, without the
// service or with the service refusing, the program runs as before.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/BusFixtures.h"
#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

// The suite's deadlines for a loaded two-core machine: a window under the
// sanitizers, with other tests beside it, can take well over 15 s.
constexpr int kShowTimeoutMs = kProgramWindowTimeoutMs;
constexpr int kExitTimeoutMs = kProgramReactionTimeoutMs;

// What the service should have seen once a run ends: `passes` inhibitions,
// each given back by UnInhibit with its own cookie, or, with `byNameGone`,
// dropped by the service when the program's name left the bus.
void ExpectEachGivenBack(const Entries& entries, size_t passes, bool byNameGone) {
  SCOPED_TRACE(Describe(entries));
  std::vector<std::pair<std::string, std::string>> held;
  size_t released = 0;
  for (const auto& fields : entries) {
    if (fields[0] == "inhibit") {
      ASSERT_EQ(fields.size(), 5u);
      EXPECT_EQ(fields[2], "Zintara");
      EXPECT_FALSE(fields[3].empty()) << "no reason given";
      EXPECT_TRUE(held.empty()) << "a second inhibition while one is held";
      held.push_back({fields[1], fields[4]});
    } else if (fields[0] == "uninhibit") {
      ASSERT_EQ(fields.size(), 3u);
      ASSERT_FALSE(held.empty()) << "UnInhibit without an inhibition";
      EXPECT_EQ(fields[1], held.back().first) << "given back by another connection";
      EXPECT_EQ(fields[2], held.back().second) << "given back with another cookie";
      held.pop_back();
      ++released;
    } else if (fields[0] == "gone") {
      ASSERT_FALSE(held.empty());
      EXPECT_EQ(fields[1], held.back().first);
      held.pop_back();
      ++released;
    }
  }
  EXPECT_EQ(Count(entries, "inhibit"), passes);
  EXPECT_EQ(released, passes);
  EXPECT_TRUE(held.empty()) << "an inhibition outlived the program";
  EXPECT_EQ(Count(entries, "gone"), byNameGone ? passes : 0u);
}

// The X server, the session bus and the service, and the program's
// environment for them.
class IdleInhibition : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.StartServer(ProgramUnderTest::Options{}));
    log_ = program_.workingDirectory() + "/idle-service.log";
  }

  void StartBus() { ASSERT_TRUE(StartSessionBus(bus_, &address_)) << "dbus-daemon --session did not start"; }

  void StartService(bool refuse = false) {
    ASSERT_TRUE(StartIdleService(service_, ZINTARA_IDLE_SERVICE, address_, log_, refuse ? "refuse" : nullptr))
        << "the service did not take its name";
  }

  std::string BusEnvironment() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

  void StartProgram(std::vector<std::string> environment = {}) {
    environment.push_back(BusEnvironment());
    ASSERT_TRUE(program_.StartProgram({}, environment));
    window_ = program_.WaitForWindow(kShowTimeoutMs);
    ASSERT_NE(window_, None);
  }

  // Waits until the log holds `count` entries of `kind`.
  bool LogReaches(const std::string& kind, size_t count) {
    return WaitUntil(kExitTimeoutMs, [&] { return Count(ReadLog(log_), kind) >= count; });
  }

  void ExpectRanNormally() {
    program_.PressKey(XK_Escape);
    ASSERT_TRUE(program_.WaitForExit(kExitTimeoutMs)) << "the program did not end";
    EXPECT_TRUE(program_.exitedNormally());
    EXPECT_EQ(program_.exitCode(), 0);
  }

  ProgramUnderTest program_;
  Child bus_;
  Child service_;
  std::string address_;
  std::string log_;
  Window window_ = None;
};

struct EndCase {
  const char* name;
  std::function<void(ProgramUnderTest&, Window)> end;
  // The ends that take the program's connection away before it can give
  // the inhibition back: the service drops it when the name is gone.
  bool byNameGone;
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class IdleInhibitionEnd : public IdleInhibition, public testing::WithParamInterface<EndCase> {};

TEST_P(IdleInhibitionEnd, OnePerFullScreenPassGivenBackOnTheEnd) {
  ASSERT_NO_FATAL_FAILURE(StartBus());
  ASSERT_NO_FATAL_FAILURE(StartService());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(LogReaches("inhibit", 1)) << "no inhibition while full screen\n" << Describe(ReadLog(log_));
  EXPECT_EQ(Count(ReadLog(log_), "uninhibit"), 0u);

  GetParam().end(program_, window_);
  ASSERT_TRUE(program_.WaitForExit(kExitTimeoutMs)) << "the program did not end";
  ASSERT_TRUE(WaitUntil(kExitTimeoutMs,
                        [&] {
                          const Entries entries = ReadLog(log_);
                          return Count(entries, "uninhibit") + Count(entries, "gone") >= 1;
                        }))
      << "the inhibition was not given back\n"
      << Describe(ReadLog(log_));
  ExpectEachGivenBack(ReadLog(log_), 1, GetParam().byNameGone);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, IdleInhibitionEnd,
    testing::Values(
        EndCase{"Escape", [](ProgramUnderTest& program, Window) { program.PressKey(XK_Escape); }, false},
        EndCase{"WindowManagerClose",
                [](ProgramUnderTest& program, Window window) {
                  SendWindowManagerClose(program.display(), window);
                },
                false},
        EndCase{"Sigterm", [](ProgramUnderTest& program, Window) { kill(program.pid(), SIGTERM); }, false},
        EndCase{"Sigint", [](ProgramUnderTest& program, Window) { kill(program.pid(), SIGINT); }, false},
        EndCase{"Sighup", [](ProgramUnderTest& program, Window) { kill(program.pid(), SIGHUP); }, false},
        EndCase{"XServerDies", [](ProgramUnderTest& program, Window) { program.StopServer(); }, true}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// F1 to a window gives the inhibition back while the program runs on; F1
// back to full screen takes a new one.
TEST_F(IdleInhibition, AWindowHoldsNoneAndEachFullScreenPassItsOwn) {
  ASSERT_NO_FATAL_FAILURE(StartBus());
  ASSERT_NO_FATAL_FAILURE(StartService());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(LogReaches("inhibit", 1)) << Describe(ReadLog(log_));

  program_.PressKey(XK_F1);
  const Window windowed = program_.WaitForWindow(kShowTimeoutMs, {window_});
  ASSERT_NE(windowed, None);
  ASSERT_TRUE(LogReaches("uninhibit", 1)) << "still held in a window\n" << Describe(ReadLog(log_));
  EXPECT_EQ(Count(ReadLog(log_), "inhibit"), 1u) << Describe(ReadLog(log_));

  program_.PressKey(XK_F1);
  ASSERT_NE(program_.WaitForWindow(kShowTimeoutMs, {window_, windowed}), None);
  ASSERT_TRUE(LogReaches("inhibit", 2)) << "none for the second full-screen pass\n"
                                        << Describe(ReadLog(log_));
  ASSERT_NO_FATAL_FAILURE(ExpectRanNormally());
  ASSERT_TRUE(LogReaches("uninhibit", 2)) << Describe(ReadLog(log_));
  ExpectEachGivenBack(ReadLog(log_), 2, false);
  EXPECT_EQ(program_.StandardError(), "");
}

TEST_F(IdleInhibition, InAHostsWindowNone) {
  ASSERT_NO_FATAL_FAILURE(StartBus());
  ASSERT_NO_FATAL_FAILURE(StartService());
  const Window host = MakeHostWindow(program_.display(), 320, 240);
  ASSERT_TRUE(program_.StartProgram({}, {BusEnvironment(), "XSCREENSAVER_WINDOW=" + WindowIdText(host)}));
  ASSERT_TRUE(
      WaitUntil(kShowTimeoutMs, [&] { return MappedChildren(program_.display(), host).size() == 1; }));
  kill(program_.pid(), SIGTERM);
  ASSERT_TRUE(program_.WaitForExit(kExitTimeoutMs));
  EXPECT_EQ(program_.exitCode(), -SIGTERM);
  // The log is read after the program's end: a call made would be in it.
  EXPECT_EQ(ReadLog(log_), Entries{}) << Describe(ReadLog(log_));
}

// Without a bus to reach, without the service on it, or with a service that
// refuses: the full-screen run goes on as without any, and only a refusal
// is worth a line.
TEST_F(IdleInhibition, WithoutTheBusOrTheServiceItRunsAsBefore) {
  struct Case {
    const char* name;
    bool bus;
    bool service;
    bool refuse;
    const char* line;
  };
  const Case cases[] = {
      {"no bus", false, false, false, ""},
      {"no service", true, false, false, ""},
      {"refused", true, true, true,
       "zintara: the session's screen saver did not hold off blanking: inhibition refused by the test\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ProgramUnderTest program;
    Child bus;
    Child service;
    ASSERT_TRUE(program.StartServer(ProgramUnderTest::Options{}));
    // With no bus, an address where none listens.
    std::string address = "unix:path=" + program.workingDirectory() + "/no-bus";
    if (test.bus) {
      ASSERT_TRUE(StartSessionBus(bus, &address));
    }
    const std::string log = program.workingDirectory() + "/idle-service.log";
    if (test.service) {
      std::vector<std::string> command = {ZINTARA_IDLE_SERVICE, log};
      if (test.refuse) command.push_back("refuse");
      ASSERT_TRUE(service.Start(command, {"DBUS_SESSION_BUS_ADDRESS=" + address}));
      ASSERT_TRUE(WaitUntil(kBusTimeoutMs, [&] { return !FileLines(log).empty(); }));
    }
    ASSERT_TRUE(program.StartProgram({}, {"DBUS_SESSION_BUS_ADDRESS=" + address}));
    ASSERT_NE(program.WaitForWindow(kShowTimeoutMs), None);
    program.PressKey(XK_Escape);
    ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs)) << "the program did not end";
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.StandardError(), test.line);
    if (test.refuse) {
      EXPECT_EQ(Count(ReadLog(log), "refused"), 1u);
    }
  }
}

}  // namespace
