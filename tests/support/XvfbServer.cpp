#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool XvfbServer::Start(const Options& options) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string screen = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
  const std::string fdText = std::to_string(fds[1]);
  // Made before the fork: the child only calls what is safe after one.
  std::vector<std::string> words = {"Xvfb", "-displayfd", fdText, "-screen", "0", screen, "-nolisten", "tcp"};
  if (options.noReset) words.push_back("-noreset");
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid_ == 0) {
    close(fds[0]);
    setpgid(0, 0);
    // A test binary that crashes must not leave its server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Keep the server's chatter out of the test output, and its hands off
    // the pipe a test runner reads, which it would otherwise hold open.
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd pfd = {fds[0], POLLIN, 0};
  char buffer[32];
  // -displayfd writes the display number and a newline once clients can connect.
  while (number.find('\n') == std::string::npos) {
    if (poll(&pfd, 1, 20000) <= 0) break;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    std::fprintf(stderr, "Xvfb did not start (is the xvfb package installed?)\n");
    Stop();
    return false;
  }
  number.erase(number.find('\n'));
  display_ = ":" + number;
  return true;
}

void XvfbServer::Stop() {
  if (pid_ <= 0) return;
  // A SIGTERM that lands just before the server goes back to waiting for
  // clients is seen only when it wakes, up to ten minutes later; seen once
  // here, with the test binary held in waitpid. So ask again every half
  // second until it has gone, and after 5 s end it.
  int status = 0;
  kill(pid_, SIGTERM);
  for (int ms = 0;; ms += 2) {
    const pid_t gone = waitpid(pid_, &status, WNOHANG);
    if (gone == pid_ || (gone < 0 && errno != EINTR)) break;
    if (ms >= 5000) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    if (ms > 0 && ms % 500 == 0) kill(pid_, SIGTERM);
    usleep(2000);
  }
  pid_ = -1;
  display_.clear();
}

bool XvfbServer::StartAsDisplay(const Options& options) {
  if (!Start(options)) return false;
  setenv("DISPLAY", display_.c_str(), 1);
  return true;
}
