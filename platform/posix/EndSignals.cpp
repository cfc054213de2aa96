#include "platform/posix/EndSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

int pipeEnds[2] = {-1, -1};
bool arrived = false;
volatile sig_atomic_t firstSignal = 0;

// Only what is safe in a handler: one write to a non-blocking pipe. A full
// pipe already holds a wake-up, so a lost byte loses nothing.
void OnEndSignal(int number) {
  const int saved = errno;
  if (firstSignal == 0) firstSignal = number;
  const char byte = 1;
  ssize_t written = write(pipeEnds[1], &byte, 1);
  (void)written;
  errno = saved;
}

void Catch(int number) {
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

void CatchEndSignals() {
  if (pipeEnds[0] >= 0) return;
  // The first descriptors the program makes, before the X connection's;
  // only a limit that leaves none beside the standard three stops them.
  // The signals then keep their default action, which ends the process at
  // once: the server ends the screen saver's suspension with it.
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::fprintf(stderr,
                 "%s: cannot catch SIGTERM, SIGINT and SIGHUP (no pipe for them: %s); they end it at once\n",
                 program_invocation_short_name, std::strerror(errno));
    return;
  }
  Catch(SIGTERM);
  Catch(SIGINT);
  Catch(SIGHUP);
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGTERM);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &endSignals, nullptr);
}

bool WaitForInputOrEndSignal(int descriptor, int timeoutMs) {
  // poll passes over negative descriptors: the pipe before the signals are
  // caught, and no descriptor at all.
  pollfd sources[2] = {{descriptor, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}};
  return poll(sources, 2, timeoutMs) >= 0 || errno == EINTR;
}

bool EndSignalArrived() {
  if (pipeEnds[0] < 0) return false;
  char bytes[64];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) arrived = true;
  return arrived;
}

int FirstEndSignal() { return firstSignal; }

void DieBySignal(int number) {
  std::fflush(nullptr);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  // Not reached for the end signals, whose default action is to end the
  // process; the status a shell gives a death by signal otherwise.
  _exit(128 + number);
}

}  // namespace platform
