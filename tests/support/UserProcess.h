#pragma once
// Processes a test starts as an unprivileged user, in a process group of
// their own: the screen-saver hosts, and the compositors that refuse root.
#include <sys/types.h>

#include <string>
#include <vector>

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
  pid_t pid() const { return pid_; }

  // Ends the process and what it started in its group: SIGTERM, then
  // SIGKILL after 5 s.
  void Stop();

 private:
  pid_t pid_ = -1;
};
