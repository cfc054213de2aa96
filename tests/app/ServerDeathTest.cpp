// The X server dies while the program starts: at each moment of the start
// the program ends with status 1 and says it lost the connection, and never
// crashes. ServerKiller.c, preloaded, kills the server just before a chosen
// call. The test holds no connection of its own to the server, whose death
// would end the test too.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>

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

class ServerDeath : public testing::TestWithParam<Moment> {};

TEST_P(ServerDeath, EndsWithStatusOneAndAMessage) {
  const Moment& moment = GetParam();
  XvfbServer server;
  XvfbServer::Options serverOptions;
  serverOptions.width = 640;
  serverOptions.height = 480;
  ASSERT_TRUE(server.Start(serverOptions));

  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.withServer = false;
  options.display = server.display();
  ASSERT_TRUE(program.StartServer(options));
  // The sanitizer runtime wants to be loaded first; the killer has none.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> environment = {
      std::string("LD_PRELOAD=") + ZINTARA_SERVER_KILLER,
      std::string("ZINTARA_TEST_KILL_SERVER_AT=") + moment.call,
      "ZINTARA_TEST_SERVER_PID=" + std::to_string(server.pid()),
      std::string("ASAN_OPTIONS=verify_asan_link_order=0") + (asan && *asan ? std::string(":") + asan : "")};
  if (moment.inHost) {
    const Window host = MakeLastingHostWindow(server.display());
    ASSERT_NE(host, None);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", host);
    environment.push_back(std::string("XSCREENSAVER_WINDOW=") + id);
  }
  ASSERT_TRUE(program.StartProgram({}, environment));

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

}  // namespace
