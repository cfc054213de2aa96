// The program under Debian's real screen-saver hosts: the XScreenSaver
// daemon with the program as its only hack, and xsecurelock with the
// program as its saver module. The hosts keep a saver's exit status to
// themselves, so saver-recorder.sh runs it and writes it down.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/hosts/HostPicture.h"
#include "tests/support/Bytes.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Generous: on two busy cores a host's start and the program's first frame
// took more than 20 s.
constexpr int kSaverStartTimeoutMs = 60000;
constexpr int kPictureTimeoutMs = 60000;
constexpr int kEndTimeoutMs = kProgramReactionTimeoutMs;
// The X server, a home for the host's user and the saver's record.
class ScreenSaverHost : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SaverAccount(&account_)) << "no unprivileged user to run the host as";
    ProgramUnderTest::Options options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    ASSERT_TRUE(server_.StartServer(options));
    char pattern[] = "/tmp/zintara-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    ASSERT_EQ(chmod(home_.c_str(), 0755), 0);
    ASSERT_EQ(chown(home_.c_str(), account_.uid, account_.gid), 0);
    record_ = home_ + "/saver";
    log_ = home_ + "/host.log";
    ASSERT_NO_FATAL_FAILURE(StageSaver());
  }

  // The saver user may not enter the folders of this build (a clone under
  // /root, say), so what it runs is copied into the home it owns.
  void StageSaver() {
    const std::string bin = home_ + "/bin";
    // Modes set, not asked of mkdir: the umask may leave the saver user out.
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    ASSERT_EQ(chmod(bin.c_str(), 0755), 0);
    recorder_ = bin + "/saver-recorder.sh";
    program_ = bin + "/zintara";
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file(ZINTARA_SAVER_RECORDER, recorder_, error)) << error.message();
    ASSERT_TRUE(std::filesystem::copy_file(ProgramPath(), program_, error)) << error.message();
    ASSERT_EQ(chmod(recorder_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
  }

  void TearDown() override {
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }

  std::vector<std::string> HostEnvironment() const {
    return {"HOME=" + home_, "DISPLAY=" + std::string(DisplayString(server_.display()))};
  }

  // The saver's command line for a host: the recorder, then the program.
  std::vector<std::string> SaverCommand(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"/bin/sh", recorder_, record_, program_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }

  void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    ASSERT_EQ(chown(path.c_str(), account_.uid, account_.gid), 0);
  }

  // Waits for the host to start the saver (the recorder opens its standard
  // error first), then for the kaleidoscope on the screen: many colours, a
  // disc in the middle, and the symmetry of its wedges.
  void ExpectKaleidoscopeOnScreen() {
    ASSERT_TRUE(WaitUntil(kSaverStartTimeoutMs, [&] { return std::filesystem::exists(record_ + ".stderr"); }))
        << "the host started no saver\n"
        << HostLog();
    Display* display = server_.display();
    HostPicture picture;
    const bool shown = WaitUntil(kPictureTimeoutMs, [&] {
      picture = GrabPicture(display, DefaultRootWindow(display));
      return DistinctColours(picture) > 200 && DiscFillsPicture(picture);
    });
    ASSERT_TRUE(shown) << "no kaleidoscope on the screen; " << DistinctColours(picture) << " colours\n"
                       << HostLog();
    const double mismatch = BestWedgeTurnMismatch(picture);
    EXPECT_LT(mismatch, 0.1) << "no wedge symmetry";
  }

  // How the saver's `runs` runs ended: each in order and silently, by the
  // host. A host ends a saver with SIGTERM (the shell's status 128 + 15) and
  // takes its window away at about the same moment; whichever the program
  // meets first decides, and a window gone first is a quiet status 0. On a
  // loaded machine a run the host ends early in its start often meets the
  // window's end first.
  void ExpectSaverEndedByHost(size_t runs) {
    const std::string statusPath = record_ + ".status";
    ASSERT_TRUE(WaitUntil(kEndTimeoutMs, [&] { return FileLines(statusPath).size() >= runs; }))
        << "the saver did not end\n"
        << HostLog();
    const std::vector<std::string> statuses = FileLines(statusPath);
    EXPECT_EQ(statuses.size(), runs) << HostLog();
    for (const std::string& status : statuses) {
      EXPECT_TRUE(status == std::to_string(128 + SIGTERM) || status == "0")
          << "a run ended with status " << status << "\n"
          << HostLog();
    }
    EXPECT_EQ(FileLines(record_ + ".stderr"), std::vector<std::string>{});
  }

  // Starts the XScreenSaver daemon and gives it `request` once it answers,
  // which it does once it has started.
  void StartDaemon(HostProcess* daemon, const std::string& request) {
    ASSERT_TRUE(daemon->Start({"xscreensaver", "-no-splash", "-verbose"}, HostEnvironment(), account_, log_));
    HostProcess command;
    ASSERT_TRUE(WaitUntil(kPictureTimeoutMs, [&] {
      command.Start({"xscreensaver-command", request}, HostEnvironment(), account_, log_);
      return command.Wait(5000) == 0;
    })) << HostLog();
  }

  std::string HostLog() const { return "host's log:\n" + ReadFileText(log_); }

  Account account_ = {};
  ProgramUnderTest server_;
  std::string home_;
  std::string record_;
  std::string log_;
  std::string recorder_;
  std::string program_;
};

TEST_F(ScreenSaverHost, XScreenSaverDaemonShowsItAsItsHackAndEndsIt) {
  // The only hack, a GL one as the README has it, with the -root of the
  // hack lines that XScreenSaver ships; the daemon's window still comes in
  // XSCREENSAVER_WINDOW.
  std::string hack;
  for (const std::string& word : SaverCommand({"-root"})) hack += word + " ";
  ASSERT_NO_FATAL_FAILURE(WriteFile(home_ + "/.xscreensaver",
                                    "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nfade: False\n"
                                    "unfade: False\nsplash: False\nprograms: GL: \"Zintara\" " +
                                        hack + "\\n\n"));
  HostProcess daemon;
  ASSERT_NO_FATAL_FAILURE(StartDaemon(&daemon, "-activate"));

  ASSERT_NO_FATAL_FAILURE(ExpectKaleidoscopeOnScreen());
  // A cycle ends the hack while the daemon's drawing process stays, which
  // then logs how it ended, and starts it again.
  HostProcess cycle;
  ASSERT_TRUE(cycle.Start({"xscreensaver-command", "-cycle"}, HostEnvironment(), account_, log_));
  EXPECT_EQ(cycle.Wait(5000), 0);
  // The first run's end, as the daemon logs it, and the window of the
  // second run (lines in either order: the hack runs under the recorder, a
  // shell, and the daemon's helpers end too).
  std::string ended;
  Window hostWindow = None;
  ASSERT_TRUE(WaitUntil(kEndTimeoutMs,
                        [&] {
                          int runs = 0;
                          for (const std::string& line : FileLines(log_)) {
                            if (line.find(": child pid ") != std::string::npos &&
                                line.find("(/bin/sh) exited ") != std::string::npos)
                              ended = line;
                            const size_t at = line.find(" on window 0x");
                            if (line.find(": forked \"/bin/sh ") != std::string::npos &&
                                at != std::string::npos && ++runs == 2)
                              hostWindow = std::stoul(line.substr(at + 11), nullptr, 16);
                          }
                          return !ended.empty() && hostWindow != None;
                        }))
      << "the daemon logged no end of the hack or no second run\n"
      << HostLog();
  EXPECT_NE(ended.find("exited normally with SIGTERM"), std::string::npos) << ended;
  // The new run draws in the daemon's new window before the host takes it away.
  Display* display = server_.display();
  EXPECT_TRUE(WaitUntil(kPictureTimeoutMs,
                        [&] {
                          const std::vector<Window> children = MappedChildren(display, hostWindow);
                          return children.size() == 1 &&
                                 DistinctColours(GrabPicture(display, children[0])) > 200;
                        }))
      << "the hack started again draws nothing in 0x" << std::hex << hostWindow;
  HostProcess deactivate;
  ASSERT_TRUE(deactivate.Start({"xscreensaver-command", "-deactivate"}, HostEnvironment(), account_, log_));
  EXPECT_EQ(deactivate.Wait(5000), 0);
  ExpectSaverEndedByHost(2);
}

// zintara-add-to-xscreensaver for a user who has no ~/.xscreensaver yet and
// for one whose settings wrote it, with the daemon running: afterwards the
// daemon's list reaches Zintara at the place the command reports, and a
// second run changes nothing. The command sits beside a "zintara" that runs
// the program through the recorder, as an install puts it beside the program.
struct SettingsCase {
  const char* name;
  const char* file;  // nullptr: none yet
};

void PrintTo(const SettingsCase& settings, std::ostream* out) { *out << settings.name; }

class AddToXScreenSaver : public ScreenSaverHost, public testing::WithParamInterface<SettingsCase> {
 protected:
  // Runs the command as the host's user; its output, or "status N" when it fails.
  std::string RunCommand() {
    const std::string said = home_ + "/said";
    std::filesystem::remove(said);
    HostProcess command;
    if (!command.Start({command_}, HostEnvironment(), account_, said)) return "not started";
    const int status = command.Wait(kEndTimeoutMs);
    const std::string text = ReadFileText(said);
    return status == 0 ? text : "status " + std::to_string(status) + ": " + text;
  }

  void StageCommand() {
    const std::string folder = home_ + "/installed";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    command_ = folder + "/zintara-add-to-xscreensaver";
    std::error_code error;
    ASSERT_TRUE(std::filesystem::copy_file(ZINTARA_ADD_TO_XSCREENSAVER, command_, error)) << error.message();
    ASSERT_EQ(chmod(command_.c_str(), 0755), 0);
    std::string line = "exec";
    for (const std::string& word : SaverCommand({})) line += " '" + word + "'";
    const std::string program = folder + "/zintara";
    ASSERT_NO_FATAL_FAILURE(WriteFile(program, "#!/bin/sh\n" + line + " \"$@\"\n"));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  }

  std::string command_;
};

TEST_P(AddToXScreenSaver, TheDaemonsListReachesItAndASecondRunChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StageCommand());
  const std::string settings = home_ + "/.xscreensaver";
  if (GetParam().file) {
    ASSERT_NO_FATAL_FAILURE(WriteFile(settings, GetParam().file));
  }
  HostProcess daemon;
  ASSERT_NO_FATAL_FAILURE(StartDaemon(&daemon, "-version"));

  const std::string said = RunCommand();
  const size_t at = said.find("(hack ");
  ASSERT_NE(at, std::string::npos) << said;
  const std::string place = std::to_string(std::stoi(said.substr(at + 6)));
  const std::string written = ReadFileText(settings);
  if (GetParam().file) {
    EXPECT_EQ(ReadFileText(settings + ".bak"), GetParam().file);
    // The user's lines all stay, in their order, with one line more.
    std::vector<std::string> before = FileLines(settings + ".bak");
    std::vector<std::string> after = FileLines(settings);
    ASSERT_EQ(after.size(), before.size() + 1) << written;
    const auto added = std::find_if(after.begin(), after.end(), [](const std::string& line) {
      return line.find("\"Zintara\"") != std::string::npos;
    });
    ASSERT_NE(added, after.end()) << written;
    after.erase(added);
    EXPECT_EQ(after, before);
  }
  const std::string again = RunCommand();
  EXPECT_NE(again.find("already in the programs"), std::string::npos) << again;
  EXPECT_NE(again.find("(hack " + place + ")"), std::string::npos) << again;
  EXPECT_EQ(ReadFileText(settings), written);
  EXPECT_FALSE(std::filesystem::exists(settings + ".bak.1"));

  HostProcess select;
  ASSERT_TRUE(select.Start({"xscreensaver-command", "-select", place}, HostEnvironment(), account_, log_));
  EXPECT_EQ(select.Wait(5000), 0) << HostLog();
  ASSERT_NO_FATAL_FAILURE(ExpectKaleidoscopeOnScreen());
  HostProcess deactivate;
  ASSERT_TRUE(deactivate.Start({"xscreensaver-command", "-deactivate"}, HostEnvironment(), account_, log_));
  EXPECT_EQ(deactivate.Wait(5000), 0);
  ExpectSaverEndedByHost(1);
}

// As xscreensaver-settings writes the file: a hack over two lines, a
// disabled one, and the blank line that ends the list.
constexpr char kWrittenBySettings[] =
    "# XScreenSaver Preferences File\n"
    "\n"
    "mode:\t\trandom\n"
    "timeout:\t1:00:00\n"
    "lock:\t\tFalse\n"
    "fade:\t\tFalse\n"
    "unfade:\t\tFalse\n"
    "splash:\t\tFalse\n"
    "selected:\t0\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\t\"Gears (planetary)\"  gears --root --count 3   \\\n"
    "\t\t\t\t  --planetary\t\t\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:\t10\n";

INSTANTIATE_TEST_SUITE_P(Settings, AddToXScreenSaver,
                         testing::Values(SettingsCase{"NoFileYet", nullptr},
                                         SettingsCase{"WrittenBySettings", kWrittenBySettings}),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST_F(ScreenSaverHost, XSecureLockShowsItOnTheLockScreenAndEndsIt) {
  // A saver module is one program without arguments.
  const std::string module = home_ + "/saver-module";
  std::string line = "exec";
  for (const std::string& word : SaverCommand({})) line += " '" + word + "'";
  ASSERT_NO_FATAL_FAILURE(WriteFile(module, "#!/bin/sh\n" + line + "\n"));
  ASSERT_EQ(chmod(module.c_str(), 0755), 0);

  std::vector<std::string> environment = HostEnvironment();
  environment.push_back("XSECURELOCK_SAVER=" + module);
  HostProcess locker;
  ASSERT_TRUE(locker.Start({"xsecurelock"}, environment, account_, log_));
  ASSERT_NO_FATAL_FAILURE(ExpectKaleidoscopeOnScreen());
  // Ended from outside, the locker ends its savers.
  locker.Signal(SIGTERM);
  EXPECT_GE(locker.Wait(kEndTimeoutMs), 0) << "xsecurelock did not end";
  ExpectSaverEndedByHost(1);
}

}  // namespace
