// The X server dies while the program starts: at each moment of the start
// the program ends with status 1 and says it lost the connection, and never
// crashes; and a real fault once the server is gone is still a crash, with
// its core or the sanitizer's report. StartMoments.c, preloaded, kills the
// server just before a chosen call (and plants the fault). The test holds no
// connection of its own to the server, whose death would end the test too.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XvfbServer.h"

namespace {

struct Moment {
  const char* name;
  // The call the server dies just before (XOpenDisplay: just after).
  const char* call;
  bool inHost;
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

// A plain window that outlives the connection that made it, for the program
// to draw in.
Window MakeLastingHostWindow(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return None;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 240, 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
  XMapWindow(display, window);
  XSetCloseDownMode(display, RetainPermanent);
  XCloseDisplay(display);
  return window;
}

// Starts the program in `server` with the killer preloaded, its server to
// die just before `moment.call`; `extra` adds to its environment.
void StartWithServerKiller(ProgramUnderTest& program, const XvfbServer& server, const Moment& moment,
                           const std::vector<std::string>& extra = {}) {
  ProgramUnderTest::Options options;
  options.withServer = false;
  options.display = server.display();
  ASSERT_TRUE(program.StartServer(options));
  std::vector<std::string> environment = PreloadEnvironment(ZINTARA_START_MOMENTS);
  environment.push_back(std::string("ZINTARA_TEST_KILL_SERVER_AT=") + moment.call);
  environment.push_back("ZINTARA_TEST_SERVER_PID=" + std::to_string(server.pid()));
  environment.insert(environment.end(), extra.begin(), extra.end());
  if (moment.inHost) {
    const Window host = MakeLastingHostWindow(server.display());
    ASSERT_NE(host, None);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", host);
    environment.push_back(std::string("XSCREENSAVER_WINDOW=") + id);
  }
  ASSERT_TRUE(program.StartProgram({}, environment));
}

bool StartServer(XvfbServer& server) {
  XvfbServer::Options serverOptions;
  serverOptions.width = 640;
  serverOptions.height = 480;
  return server.Start(serverOptions);
}

class ServerDeath : public testing::TestWithParam<Moment> {};

TEST_P(ServerDeath, EndsWithStatusOneAndAMessage) {
  const Moment& moment = GetParam();
  XvfbServer server;
  ASSERT_TRUE(StartServer(server));
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(StartWithServerKiller(program, server, moment));

  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program outlived its server";
  EXPECT_TRUE(program.exitedNormally()) << "killed by signal " << -program.exitCode() << "\n"
                                        << program.StandardError();
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_NE(program.StandardError().find("lost the connection to the X server " + server.display()),
            std::string::npos)
      << program.StandardError();
}

INSTANTIATE_TEST_SUITE_P(Moments, ServerDeath,
                         testing::Values(Moment{"AfterConnecting", "XOpenDisplay", false},
                                         Moment{"AfterConnectingInHost", "XOpenDisplay", true},
                                         Moment{"ListingConfigs", "glXGetFBConfigs", false},
                                         Moment{"ListingConfigsInHost", "glXGetFBConfigs", true},
                                         // Inside the GL library's start, which asks with XCB.
                                         Moment{"GlLibraryStart", "MIT-SHM", false},
                                         Moment{"GlLibraryStartInHost", "MIT-SHM", true},
                                         Moment{"ChoosingConfig", "glXChooseFBConfig", false},
                                         Moment{"MakingTheWindow", "XCreateWindow", false},
                                         Moment{"MakingTheWindowInHost", "XCreateWindow", true},
                                         Moment{"MakingTheContext", "glXCreateNewContext", false},
                                         Moment{"BindingTheContext", "glXMakeCurrent", false},
                                         Moment{"BindingTheContextInHost", "glXMakeCurrent", true},
                                         Moment{"FirstFrame", "glXSwapBuffers", false},
                                         Moment{"FirstFrameInHost", "glXSwapBuffers", true}),
                         [](const testing::TestParamInfo<Moment>& info) { return info.param.name; });

struct PlantedFault {
  const char* name;
  Moment moment;
  // ZINTARA_TEST_PLANT_FAULT's value.
  const char* fault;
  // What the sanitizers' report says it was.
  const char* report;
};

void PrintTo(const PlantedFault& fault, std::ostream* out) { *out << fault.name; }

class FaultAfterServerDeath : public testing::TestWithParam<PlantedFault> {};

// Only the GL library's start turns a crash into the lost connection: a
// fault of the program's own, once the server is gone, still ends by the
// fault (a core in a plain build, the report under the sanitizers).
TEST_P(FaultAfterServerDeath, IsACrashNotALostConnection) {
  const PlantedFault& planted = GetParam();
  XvfbServer server;
  ASSERT_TRUE(StartServer(server));
  ProgramUnderTest program;
  ASSERT_NO_FATAL_FAILURE(StartWithServerKiller(program, server, planted.moment,
                                                {std::string("ZINTARA_TEST_PLANT_FAULT=") + planted.fault}));

  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the program outlived its fault";
  const std::string errors = program.StandardError();
  EXPECT_EQ(errors.find("lost the connection"), std::string::npos) << errors;
#ifdef ZINTARA_SANITIZED
  EXPECT_NE(errors.find(std::string("AddressSanitizer: ") + planted.report), std::string::npos) << errors;
#else
  // SIGSEGV's default action, which writes the core.
  EXPECT_FALSE(program.exitedNormally()) << "status " << program.exitCode() << "\n" << errors;
  EXPECT_EQ(program.exitCode(), -SIGSEGV) << errors;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultAfterServerDeath,
    testing::Values(
        PlantedFault{"NullWriteMakingTheWindow", {"", "XCreateWindow", false}, "null-write", "SEGV"},
        PlantedFault{"NullWriteMakingTheContext", {"", "glXCreateNewContext", false}, "null-write", "SEGV"},
        PlantedFault{"NullWriteFirstFrameInHost", {"", "glXSwapBuffers", true}, "null-write", "SEGV"},
        PlantedFault{
            "StackOverflowMakingTheWindow", {"", "XCreateWindow", false}, "stack-overflow", "stack-overflow"},
        PlantedFault{
            "StackOverflowFirstFrame", {"", "glXSwapBuffers", false}, "stack-overflow", "stack-overflow"}),
    [](const testing::TestParamInfo<PlantedFault>& info) { return info.param.name; });

}  // namespace
