#include "tests/hosts/HostFixtures.h"

#include <X11/extensions/scrnsaver.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

Window MakeHostWindow(Display* display, int width, int height) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
  XMapWindow(display, window);
  XSync(display, False);
  return window;
}

std::vector<Window> MappedChildren(Display* display, Window parent) {
  std::vector<Window> mapped;
  XSync(display, False);
  for (Window child : ChildWindows(display, parent)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable) {
      mapped.push_back(child);
    }
  }
  return mapped;
}

bool ScreenSaverComesOn(Display* display) {
  XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
  XForceScreenSaver(display, ScreenSaverReset);
  XSync(display, False);
  return WaitUntil(15000, [&] { return ScreenSaverState(display) == ScreenSaverOn; });
}

std::vector<std::string> DpmsStandInEnvironment(const std::string& logPath) {
  std::vector<std::string> environment = PreloadEnvironment(ZINTARA_DPMS_STAND_IN);
  environment.push_back("ZINTARA_TEST_DPMS_LOG=" + logPath);
  return environment;
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string WindowIdText(Window window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

namespace {

constexpr char kSaverUser[] = "zintara-saver";

}  // namespace

bool SaverAccount(Account* account) {
  if (geteuid() != 0) {
    *account = {geteuid(), getegid(), false};
    return true;
  }
  if (!getpwnam(kSaverUser)) {
    // Tests run side by side: one makes the user, the others wait for it.
    const int status = std::system(
        "flock /tmp/zintara-saver-user.lock sh -c 'id -u zintara-saver >/dev/null 2>&1 || "
        "useradd --system --no-create-home --shell /usr/sbin/nologin zintara-saver'");
    if (status != 0) return false;
  }
  const passwd* user = getpwnam(kSaverUser);
  if (!user) return false;
  *account = {user->pw_uid, user->pw_gid, true};
  return true;
}

bool HostProcess::Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                        const Account& account, const std::string& logPath) {
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    setpgid(0, 0);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    if (account.switchTo &&
        (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0))
      _exit(126);
    // A changed user clears the parent-death signal; set it afterwards.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int nullFile = open("/dev/null", O_RDWR);
    dup2(nullFile, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Also here, so that Stop finds the group however soon it comes.
  setpgid(pid_, pid_);
  return true;
}

int HostProcess::Wait(int timeoutMs) {
  int status = -1;
  if (pid_ > 0 && WaitUntil(timeoutMs, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return -1;
}

void HostProcess::Signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

void HostProcess::Stop() {
  if (pid_ <= 0) return;
  const pid_t group = pid_;
  kill(-group, SIGTERM);
  if (Wait(5000) < 0) {
    kill(-group, SIGKILL);
    waitpid(group, nullptr, 0);
  }
  // What the group's leader left behind.
  kill(-group, SIGKILL);
  pid_ = -1;
}
