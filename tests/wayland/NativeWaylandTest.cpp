// What only the Wayland backend does, under a headless sway with DISPLAY
// unset: a native client of the compositor, sharp on a 2x output, the idle
// timer held off while full screen, no frames while covered, one line and
// status 1 whenever the compositor dies; and under weston, which sway's
// protocols do not stand for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/snapshot/PngInspect.h"
#include "tests/support/Bytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbServer.h"
#include "tests/wayland/BackendSession.h"
#include "tests/wayland/CompositorPicture.h"
#include "tests/wayland/IdleWatch.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// How long the covered program is watched; one that kept drawing shows
// dozens of frames in it.
constexpr int kCoveredWhileMs = 1000;

#define SKIP_WITHOUT_WAYLAND() \
  if (!WaylandBackendBuilt()) GTEST_SKIP() << "built without Wayland"

void StartOrFail(BackendSession& session, const BackendSession::Options& options) {
  ASSERT_TRUE(session.Start(options)) << session.Report();
  HostPicture picture;
  ASSERT_TRUE(WaitUntil(kProgramWindowTimeoutMs,
                        [&] {
                          picture = session.Screen();
                          return ShowsKaleidoscope(picture);
                        }))
      << DistinctColours(picture) << " colours on the output\n"
      << session.Report();
}

void EndWithEscape(BackendSession& session) {
  ASSERT_TRUE(session.PressKey("Escape"));
  ASSERT_TRUE(session.program().WaitForExit(kProgramReactionTimeoutMs)) << session.Report();
  EXPECT_EQ(session.program().exitCode(), 0);
  EXPECT_EQ(session.program().StandardError(), "");
}

// At scale 2 the output's logical size is half its pixels; the program must
// draw every pixel, and its snapshot has them all.
TEST(NativeWayland, ANativeClientThatDrawsEveryPixelOfA2xOutput) {
  SKIP_WITHOUT_WAYLAND();
  BackendSession session(Backend::kWayland);
  BackendSession::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.scale = 2;
  StartOrFail(session, options);
  EXPECT_TRUE(
      session.compositor().HasView("pid=" + std::to_string(session.program().pid()) + " shell=\"xdg_shell\""))
      << "the program's window is not an xdg_shell toplevel";
  EXPECT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return session.ShowsFocusedWindow(true); }));

  const std::string path = session.program().workingDirectory() + "/" + SnapshotName(kWidth, kHeight);
  ASSERT_TRUE(session.PressKey("p"));
  ASSERT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return PngComplete(path); }))
      << "no full-resolution snapshot";
  const HostPicture snapshot = PictureFromPng(path);
  EXPECT_EQ(snapshot.width, kWidth);
  EXPECT_EQ(snapshot.height, kHeight);
  // A frame of the picture (the disc's box and symmetry vary from frame to
  // frame; the screen's checks wait for them): its colours.
  EXPECT_GT(DistinctColours(snapshot), 200) << Describe(snapshot);
  EndWithEscape(session);
}

// No for_window line in sway's configuration: the program's own idle
// inhibitor holds the timer off.
TEST(NativeWayland, TheIdleTimerWaitsWhileFullScreenAndFiresAfterEscape) {
  SKIP_WITHOUT_WAYLAND();
  BackendSession session(Backend::kWayland);
  StartOrFail(session, BackendSession::Options{});
  // The inhibitor is the full-screen surface's.
  ASSERT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return session.ShowsFocusedWindow(true); }));
  IdleWatch idle;
  ASSERT_TRUE(idle.Start(session.compositor(), session.program().workingDirectory() + "/.."));
  EXPECT_FALSE(idle.FiresWithin(IdleWatch::kQuietMs)) << "the idle timer fired under the full-screen program";
  EndWithEscape(session);
  EXPECT_TRUE(idle.FiresWithin(kProgramReactionTimeoutMs)) << "the idle timer never fired after Escape\n"
                                                           << idle.Log();
}

// Another client made full screen over the program: sway sends a hidden
// surface no frame callbacks, and the program must not draw without them.
TEST(NativeWayland, CoveredByAnotherFullScreenWindowItDrawsNothing) {
  SKIP_WITHOUT_WAYLAND();
  BackendSession session(Backend::kWayland);
  BackendSession::Options options;
  options.countSwaps = true;
  StartOrFail(session, options);
  ProgramUnderTest& program = session.program();
  HeadlessCompositor& compositor = session.compositor();
  ASSERT_TRUE(program.WaitForFrames(3, kProgramReactionTimeoutMs)) << "the program was not drawing";
  const double seen = program.CpuSecondsOver(kCoveredWhileMs);

  const pid_t cover = compositor.StartClient({"weston-simple-shm"});
  ASSERT_GT(cover, 0);
  const std::string coverView = "pid=" + std::to_string(cover);
  ASSERT_TRUE(WaitUntil(kProgramWindowTimeoutMs, [&] { return compositor.HasView(coverView); }));
  ASSERT_TRUE(compositor.Command("[" + coverView + "] fullscreen enable"));
  // Hidden once sway says so and has drawn the cover (a screenshot is a
  // round trip after its frame); only a frame the program had been granted
  // before may follow.
  HostPicture picture;
  ASSERT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] {
    const HeadlessCompositor::ViewState mine = compositor.ViewOf(program.pid());
    if (!compositor.ViewOf(cover).fullScreen || !mine.found || mine.visible) return false;
    picture = session.Screen();
    return picture.width > 0 && !ShowsKaleidoscope(picture);
  })) << "the cover did not hide the program";
  const long atHiding = program.SwapsSoFar();
  const double covered = program.CpuSecondsOver(kCoveredWhileMs);
  EXPECT_LE(program.SwapsSoFar() - atHiding, 1) << "the covered program kept drawing";

  compositor.EndClient(cover);
  EXPECT_TRUE(program.WaitForFrames(3, kProgramReactionTimeoutMs)) << "frames did not resume";
  std::printf("%.1f%% of a core seen, %.1f%% covered\n", 100 * seen / (kCoveredWhileMs / 1000.0),
              100 * covered / (kCoveredWhileMs / 1000.0));
  EndWithEscape(session);
}

// The compositor killed at moments spread over the start, with a random
// part that the output names, and once while the picture is shown: the
// program ends with status 1, never by a signal, and says so in one line.
// Killed before the program had its window, it is a start that failed on
// Wayland: the first line names the compositor, then, X being absent too,
// come X's failure and the error box's text, as in a start without X.
void KillCompositorAndExpectOneLine(int delayMs) {
  CompositorRun run;
  ASSERT_TRUE(run.Start(HeadlessCompositor::Options{}, CompositorRun::Path::kWayland)) << run.Report();
  if (delayMs < 0) {
    HostPicture picture;
    ASSERT_TRUE(run.WaitForKaleidoscope(&picture)) << run.Report();
  } else {
    // The moment is the point of the test: a sleep, not a wait for anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  }
  run.compositor.Kill();
  ASSERT_TRUE(run.program.WaitForExit(kProgramReactionTimeoutMs)) << "the program hangs\n" << run.Report();
  const std::string error = run.program.StandardError();
  EXPECT_TRUE(run.program.exitedNormally()) << "ended by signal " << -run.program.exitCode() << "\n" << error;
  EXPECT_EQ(run.program.exitCode(), 1) << error;
  const size_t boxText = error.find("Error: Error Creating OpenGL Window\n");
  if (boxText != std::string::npos) {
    // Gone before the program connected: as without an X display, the
    // line that names it and the box's text, and nothing about X, which
    // there is none of to fall back to.
    EXPECT_LT(error.find("Wayland compositor"), error.find('\n'))
        << "the compositor is not named first: " << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
  } else {
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  }
}

TEST(NativeWayland, TheCompositorKilledAtAnyMomentEndsItWithOneLine) {
  SKIP_WITHOUT_WAYLAND();
  const unsigned seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::printf("moments drawn with seed %u\n", seed);
  for (int spread : {0, 10, 40, 120, 300, 700, 1500}) {
    const int delayMs = spread + static_cast<int>(random() % static_cast<unsigned>(spread / 2 + 5));
    SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the program's start");
    KillCompositorAndExpectOneLine(delayMs);
  }
  SCOPED_TRACE("killed while the picture is shown");
  KillCompositorAndExpectOneLine(-1);
}

// Runs the seeded-snapshot probe in `folder` with `environment` (DISPLAY
// unset unless given); its exit status, -1 when it hangs.
int RunSeededSnapshot(const std::string& backend, const std::string& folder,
                      const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    execl(ZINTARA_SEEDED_SNAPSHOT, ZINTARA_SEEDED_SNAPSHOT, backend.c_str(), "640x480", "52", "40",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || !WaitUntil(kProgramWindowTimeoutMs, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The same seed, size and clock give the same snapshot, byte for byte,
// through either window system's context and buffers.
TEST(NativeWayland, TheSameSeedsSnapshotHasTheSameBytesAsOnX) {
  SKIP_WITHOUT_WAYLAND();
  const TemporaryFolder snapshots("zintara-seeded");
  ASSERT_FALSE(snapshots.path().empty());
  const std::string& folder = snapshots.path();
  const std::string onX = folder + "/x", onWayland = folder + "/wayland";
  mkdir(onX.c_str(), 0755);
  mkdir(onWayland.c_str(), 0755);
  {
    XvfbServer server;
    XvfbServer::Options options;
    options.width = kWidth;
    options.height = kHeight;
    ASSERT_TRUE(server.Start(options));
    ASSERT_EQ(RunSeededSnapshot("x11", onX, {"DISPLAY=" + server.display()}), 0);
  }
  {
    HeadlessCompositor compositor;
    ASSERT_TRUE(compositor.Start(HeadlessCompositor::Options{}));
    ASSERT_EQ(RunSeededSnapshot("wayland", onWayland, compositor.ClientEnvironment()), 0);
  }
  const std::string name = "/" + SnapshotName(kWidth, kHeight);
  const Bytes x = ReadFileBytes(onX + name);
  const Bytes wayland = ReadFileBytes(onWayland + name);
  EXPECT_FALSE(x.empty()) << "no snapshot on X";
  EXPECT_FALSE(wayland.empty()) << "no snapshot on Wayland";
  EXPECT_TRUE(x == wayland) << "the snapshots differ";
  EXPECT_TRUE(ShowsKaleidoscope(PictureFromPng(onWayland + name)));
}

// weston's headless backend: no screencopy, no virtual keyboard; its own
// screenshooter reads the output, and the end signal ends the program.
TEST(NativeWayland, UnderWestonItFillsTheOutput) {
  SKIP_WITHOUT_WAYLAND();
  CompositorRun run;
  HeadlessCompositor::Options options;
  options.kind = HeadlessCompositor::Kind::kWeston;
  ASSERT_TRUE(run.Start(options, CompositorRun::Path::kWayland)) << run.Report();
  HostPicture picture;
  EXPECT_TRUE(WaitUntil(kProgramWindowTimeoutMs,
                        [&] {
                          picture = run.Picture();
                          return ShowsKaleidoscope(picture) || run.program.WaitForExit(0);
                        }))
      << DistinctColours(picture) << " colours on the output\n"
      << run.Report();
  EXPECT_EQ(picture.width, options.width);
  EXPECT_EQ(picture.height, options.height);
  ASSERT_TRUE(run.program.running()) << run.Report();
  kill(run.program.pid(), SIGTERM);
  ASSERT_TRUE(run.program.WaitForExit(kProgramReactionTimeoutMs)) << run.Report();
  EXPECT_EQ(run.program.exitCode(), -SIGTERM) << "not ended in order by the signal\n" << run.Report();
  EXPECT_EQ(run.program.StandardError(), "");
}

}  // namespace
