// A host that takes its window back (destroys it) while the program starts
// has ended the program: at each moment of the start the program ends with
// status 0, or by the end signal the host sent too, and writes nothing, as
// when the window goes while it draws.
// StartMoments.c, preloaded, destroys the host's window just before a chosen
// call of the start, on a connection of its own; the window is the test's,
// whose connection stays open, as a host's does.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

struct Moment {
  const char* name;
  // The call the window goes just before (XOpenDisplay: just after).
  const char* call;
};

struct TakenBack {
  Moment moment;
  // SIGTERM follows the window's end at once.
  bool withSigterm;
};

void PrintTo(const TakenBack& row, std::ostream* out) {
  *out << row.moment.name << (row.withSigterm ? "ThenSigterm" : "");
}

std::vector<TakenBack> Rows() {
  const Moment moments[] = {{"BeforeConnecting", "BeforeXOpenDisplay"},
                            {"AfterConnecting", "XOpenDisplay"},
                            {"WatchingTheHost", "XSelectInput"},
                            {"ListingConfigs", "glXGetFBConfigs"},
                            // Inside the GL library's start, which asks with XCB.
                            {"GlLibraryStart", "MIT-SHM"},
                            {"ChoosingConfig", "glXChooseFBConfig"},
                            {"MakingTheWindow", "XCreateWindow"},
                            {"MakingTheContext", "glXCreateNewContext"},
                            {"BindingTheContext", "glXMakeCurrent"},
                            {"FirstFrame", "glXSwapBuffers"}};
  std::vector<TakenBack> rows;
  for (const Moment& moment : moments) {
    rows.push_back({moment, false});
    rows.push_back({moment, true});
  }
  return rows;
}

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Status found = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found != 0;
}

class HostTakenBack : public testing::TestWithParam<TakenBack> {};

TEST_P(HostTakenBack, DuringTheStartEndsQuietlyWithStatusZeroOrByTheSignal) {
  const Moment& moment = GetParam().moment;
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = 640;
  options.height = 480;
  ASSERT_TRUE(program.StartServer(options));
  Display* display = program.display();
  const Window host = MakeHostWindow(display, 320, 240);
  XSync(display, False);
  const std::string id = WindowIdText(host);
  std::vector<std::string> environment = PreloadEnvironment(ZINTARA_START_MOMENTS);
  environment.push_back(std::string("ZINTARA_TEST_DESTROY_WINDOW_AT=") + moment.call);
  environment.push_back("ZINTARA_TEST_WINDOW=" + id);
  environment.push_back("XSCREENSAVER_WINDOW=" + id);
  if (GetParam().withSigterm) environment.push_back("ZINTARA_TEST_THEN_SIGTERM=1");
  ASSERT_TRUE(program.StartProgram({}, environment));

  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program outlived its host's window";
  EXPECT_FALSE(WindowExists(display, host)) << "the start never reached " << moment.call;
  if (GetParam().withSigterm) {
    EXPECT_FALSE(program.exitedNormally()) << "status " << program.exitCode();
    EXPECT_EQ(program.exitCode(), -SIGTERM) << program.StandardError();
  } else {
    EXPECT_TRUE(program.exitedNormally()) << "killed by signal " << -program.exitCode();
    EXPECT_EQ(program.exitCode(), 0);
  }
  EXPECT_EQ(program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, HostTakenBack, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<TakenBack>& info) {
                           return std::string(info.param.moment.name) +
                                  (info.param.withSigterm ? "ThenSigterm" : "");
                         });

}  // namespace
