// The package under mate-screensaver, which runs a theme's program only
// from the hack folders it knows: the package's files are laid over /usr
// in a private mount namespace of this test (read-only overlays of the
// scratch install on /usr/bin, /usr/libexec/xscreensaver and
// /usr/share/applications/screensavers). The host runs as the unprivileged
// saver user with a session bus of its own (dbus-run-session) and the theme
// screensavers-zintara; activated, it draws the kaleidoscope through
// XSCREENSAVER_WINDOW, and deactivated it ends it. The preferences' theme
// list, the menu mate-screensavers.menu, offers the entry.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/hosts/HostPicture.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

const std::string kRoot = ZINTARA_DEB_ROOT;
// Generous, for two busy cores: the host's start, the theme's program and
// its first frame.
constexpr int kHostTimeoutMs = 60000;
constexpr int kEndTimeoutMs = kProgramReactionTimeoutMs;

// The package's files over the system's, for this process and its children.
void LayPackageOverUsr() {
  ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
  ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
  for (const std::string folder :
       {"/usr/bin", "/usr/libexec/xscreensaver", "/usr/share/applications/screensavers"}) {
    const std::string layers = "lowerdir=" + kRoot + folder + ":" + folder;
    ASSERT_EQ(mount("overlay", folder.c_str(), "overlay", MS_RDONLY, layers.c_str()), 0)
        << folder << ": " << std::strerror(errno);
  }
}

// The host's session: its settings, the daemon, and the two commands, each
// once the test asks for it by making a file in the home.
const char kSession[] = R"(
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver themes "['screensavers-zintara']"
gsettings set org.mate.screensaver lock-enabled false
/usr/bin/python3 "$HOME/themes.py" > "$HOME/themes"
mate-screensaver --no-daemon --debug &
until mate-screensaver-command --query > /dev/null 2>&1; do sleep 0.1; done
mate-screensaver-command --activate
echo $? > "$HOME/activated"
until [ -e "$HOME/deactivate" ]; do sleep 0.1; done
mate-screensaver-command --deactivate
echo $? > "$HOME/deactivated"
wait
)";

// A mapped window below a top-level one (the host's) showing many colours,
// with its picture; None when there is none.
Window DrawnHostedWindow(Display* display, HostPicture* picture = nullptr) {
  for (Window top : MappedChildren(display, DefaultRootWindow(display))) {
    for (Window inside : MappedChildren(display, top)) {
      HostPicture grabbed = GrabPicture(display, inside);
      if (DistinctColours(grabbed) <= 200) continue;
      if (picture) *picture = grabbed;
      return inside;
    }
  }
  return None;
}

// The session's bus-started services (dconf's among them) may still write
// their last files into the home for a moment after the session is gone, so
// the removal is tried again until the folder is gone or a deadline passes.
struct RemovedAtEnd {
  std::string path;
  ~RemovedAtEnd() {
    if (path.empty()) return;
    WaitUntil(10000, [&] {
      std::error_code failed;
      std::filesystem::remove_all(path, failed);
      return !failed && !std::filesystem::exists(path, failed);
    });
  }
};

bool LogHas(const std::string& path, const std::string& text) {
  for (const std::string& line : FileLines(path)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(MateScreenSaver, OffersTheThemeDrawsItWhenActivatedAndEndsItOnDeactivate) {
  if (geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
  ASSERT_NO_FATAL_FAILURE(LayPackageOverUsr());
  Account account = {};
  ASSERT_TRUE(SaverAccount(&account)) << "no unprivileged user to run the host as";

  ProgramUnderTest server;
  ProgramUnderTest::Options options;
  options.width = 640;
  options.height = 480;
  ASSERT_TRUE(server.StartServer(options));
  Display* display = server.display();

  char pattern[] = "/tmp/zintara-mate-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  const RemovedAtEnd removed{home};
  const std::string runtime = home + "/runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  for (const std::string& path : {home, runtime}) ASSERT_EQ(chown(path.c_str(), account.uid, account.gid), 0);
  // The saver user may not enter the folders of this build (a clone under
  // /root, say): the theme-list script is copied into its home.
  const std::string themesScript = home + "/themes.py";
  std::error_code copyError;
  ASSERT_TRUE(std::filesystem::copy_file(ZINTARA_MATE_THEMES, themesScript, copyError))
      << copyError.message();
  ASSERT_EQ(chmod(themesScript.c_str(), 0644), 0);
  const std::string log = home + "/host.log";
  const auto hostLog = [&] {
    std::string text = "host's log:\n";
    for (const std::string& line : FileLines(log)) text += line + "\n";
    return text;
  };

  HostProcess session;
  ASSERT_TRUE(
      session.Start({"dbus-run-session", "--", "sh", "-c", kSession},
                    // Only the system's data and menus, which the overlays hold: not a desktop
                    // entry of an install in /usr/local, nor one of the caller's session.
                    {"HOME=" + home, "XDG_RUNTIME_DIR=" + runtime, "XDG_CONFIG_HOME=" + home + "/.config",
                     "XDG_DATA_HOME=" + home + "/.local/share", "XDG_DATA_DIRS=/usr/share",
                     "XDG_CONFIG_DIRS=/etc/xdg", "DISPLAY=" + std::string(DisplayString(display))},
                    account, log));

  ASSERT_TRUE(WaitUntil(kHostTimeoutMs, [&] { return FileLines(home + "/activated").size() == 1; }))
      << "the host was not activated\n"
      << hostLog();
  EXPECT_EQ(FileLines(home + "/activated"), std::vector<std::string>{"0"}) << hostLog();
  const std::vector<std::string> themes = FileLines(home + "/themes");
  EXPECT_NE(std::find(themes.begin(), themes.end(), "screensavers-zintara.desktop"), themes.end())
      << "the preferences' theme list does not offer it";
  // The first frames may still be on their way: the disc once it is whole.
  HostPicture picture;
  ASSERT_TRUE(
      WaitUntil(kHostTimeoutMs,
                [&] { return DrawnHostedWindow(display, &picture) != None && DiscFillsPicture(picture); }))
      << "no kaleidoscope inside the host's window; " << DistinctColours(picture) << " colours\n"
      << hostLog();
  EXPECT_TRUE(LogHas(log, "Setting command for job: '/usr/libexec/xscreensaver/zintara --root'"))
      << hostLog();
  EXPECT_LT(BestWedgeTurnMismatch(picture), 0.1) << "no wedge symmetry";

  std::ofstream(home + "/deactivate").close();
  ASSERT_TRUE(WaitUntil(kEndTimeoutMs,
                        [&] { return LogHas(log, "Job died") && !FileLines(home + "/deactivated").empty(); }))
      << "the host did not end the theme's program\n"
      << hostLog();
  EXPECT_EQ(FileLines(home + "/deactivated"), std::vector<std::string>{"0"}) << hostLog();
  EXPECT_TRUE(WaitUntil(kEndTimeoutMs, [&] { return DrawnHostedWindow(display) == None; }))
      << "the kaleidoscope stayed on the screen";

  session.Stop();
}

}  // namespace
