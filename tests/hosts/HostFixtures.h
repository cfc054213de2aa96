#pragma once
// What the tests of the program inside hosts share: a window that stands in
// for a host's, the program's window inside it, the X screen saver's state,
// the display power management stand-in, and the hosts' own processes run
// as an unprivileged user.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

// A mapped plain window of the screen's default visual, as hosts make.
Window MakeHostWindow(Display* display, int width, int height);

// The mapped children of `parent`.
std::vector<Window> MappedChildren(Display* display, Window parent);

// Whether the X screen saver, reset and given a timeout of 1 s, comes on
// within 2.5 s (XScreenSaverQueryInfo's state); it does not while suspended.
bool ScreenSaverComesOn(Display* display);

// Environment entries that preload the DPMS stand-in, logging to `logPath`.
std::vector<std::string> DpmsStandInEnvironment(const std::string& logPath);

// The lines of a text file; empty when it is missing.
std::vector<std::string> FileLines(const std::string& path);

std::string WindowIdText(Window window);

// The user a host runs as: the daemons launch no hack as root, so as root the
// tests run them as the system user zintara-saver, made on first use;
// otherwise as the test's own user.
struct Account {
  uid_t uid;
  gid_t gid;
  bool switchTo;
};

bool SaverAccount(Account* account);

// A host's process, in its own process group, as `account`, with its
// standard output and error appended to a log.
class HostProcess {
 public:
  ~HostProcess() { Stop(); }

  bool Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             const Account& account, const std::string& logPath);

  // The exit status once it ends within `timeoutMs` (128 + N for death by
  // signal N); -1 otherwise.
  int Wait(int timeoutMs);

  void Signal(int number);

  // Ends the process and what it started in its group: SIGTERM, then
  // SIGKILL after 5 s.
  void Stop();

 private:
  pid_t pid_ = -1;
};
