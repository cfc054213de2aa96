// A host that takes its window back (destroys it) while the program starts
// has ended the program: at each moment of the start the program ends with
// status 0 and writes nothing, as when the window goes while it draws.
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

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

bool WindowExists(Display* display, Window window) {
  XWindowAttributes attributes;
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Status found = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found != 0;
}

class HostTakenBack : public testing::TestWithParam<Moment> {};

TEST_P(HostTakenBack, DuringTheStartEndsQuietlyWithStatusZero) {
  const Moment& moment = GetParam();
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
  ASSERT_TRUE(program.StartProgram({}, environment));

  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program outlived its host's window";
  EXPECT_FALSE(WindowExists(display, host)) << "the start never reached " << moment.call;
  EXPECT_TRUE(program.exitedNormally()) << "killed by signal " << -program.exitCode() << "\n"
                                        << program.StandardError();
  EXPECT_EQ(program.exitCode(), 0) << program.StandardError();
  EXPECT_EQ(program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HostTakenBack,
    testing::Values(Moment{"BeforeConnecting", "BeforeXOpenDisplay"},
                    Moment{"AfterConnecting", "XOpenDisplay"}, Moment{"WatchingTheHost", "XSelectInput"},
                    Moment{"ListingConfigs", "glXGetFBConfigs"},
                    // Inside the GL library's start, which asks with XCB.
                    Moment{"GlLibraryStart", "MIT-SHM"}, Moment{"ChoosingConfig", "glXChooseFBConfig"},
                    Moment{"MakingTheWindow", "XCreateWindow"},
                    Moment{"MakingTheContext", "glXCreateNewContext"},
                    Moment{"BindingTheContext", "glXMakeCurrent"}, Moment{"FirstFrame", "glXSwapBuffers"}),
    [](const testing::TestParamInfo<Moment>& info) { return info.param.name; });

}  // namespace
