/*
 * Runs a command as a chosen account in a process group of its own, and ends that whole group
 * again. SaverAccount settles the user and group ids, which Start applies in the forked child
 * before it executes the command. The child's pid is the state the other methods share: it is
 * positive from a successful Start until Wait or Stop has reaped the child, and they do nothing
 * without it.
 */
#include "tests/support/UserProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "tests/support/WaitUntil.h"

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
  // Looked up again because the account may have been made just now, by this process or by another
  // test.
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
    // Groups first and the user last: once setuid has given up root, the process may no longer
    // change its groups.
    if (account.switchTo &&
        (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0))
      _exit(126);
    // A changed user clears the parent-death signal; set it afterwards.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Opened after the change of user, so the account itself needs write access to the log.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int nullFile = open("/dev/null", O_RDWR);
    dup2(nullFile, STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Searches the PATH as changed by the entries above, and returns only on failure, which the
    // parent then sees as exit status 127.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Also here, so that Stop finds the group however soon it comes.
  setpgid(pid_, pid_);
  return true;
}

int HostProcess::Wait(int timeoutMs) {
  int status = -1;
  // With WNOHANG waitpid returns 0 while the child still runs, so the poll goes on until it yields
  // the pid.
  if (pid_ > 0 && WaitUntil(timeoutMs, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
    // Once reaped, the pid may be reused by the system; forgetting it keeps Signal and Stop off a
    // stranger.
    pid_ = -1;
    // A child ended by SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return -1;
}

void HostProcess::Signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

void HostProcess::Stop() {
  if (pid_ <= 0) return;
  // Kept aside because Wait resets pid_ on success, while the group is still needed for the last
  // kill.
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
