#include "platform/posix/EndSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/posix/Watches.h"

namespace platform {
namespace {

int pipeEnds[2] = {-1, -1};
bool arrived = false;
volatile sig_atomic_t firstSignal = 0;
volatile sig_atomic_t holding = 0;

// By the signal's default action, from a handler too: nothing here but
// calls that are safe in one.
[[noreturn]] void EndNowBy(int number) {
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

// The orderly end has overrun its time.
void OnOrderlyEndOverrun(int) { EndNowBy(firstSignal); }

// Only what is safe in a handler: one write to a non-blocking pipe, or the
// end itself. A full pipe already holds a wake-up, so a lost byte loses
// nothing.
void OnEndSignal(int number) {
  const int saved = errno;
  if (firstSignal == 0) {
    firstSignal = number;
    // Nothing to give back: the signal's own end is the orderly one.
    if (holding == 0) EndNowBy(number);
    // SIGALRM keeps its default action until the program arms it.
    struct sigaction overrun = {};
    overrun.sa_handler = OnOrderlyEndOverrun;
    sigemptyset(&overrun.sa_mask);
    sigaction(SIGALRM, &overrun, nullptr);
    alarm(kOrderlyEndSeconds);
  }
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
  // The orderly end's bound: unblocked here, as a mask set in a handler
  // does not outlive it.
  sigaddset(&endSignals, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &endSignals, nullptr);
}

void BeginHolding() { holding = holding + 1; }

void EndHolding() {
  if (holding > 0) holding = holding - 1;
}

bool WaitForInputOrEndSignal(int descriptor, int timeoutMs) {
  const long long deadline = timeoutMs < 0 ? -1 : WatchClockMs() + timeoutMs;
  for (;;) {
    // poll passes over negative descriptors: the pipe before the signals
    // are caught, and no descriptor at all.
    pollfd sources[2] = {{descriptor, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}};
    int left = -1;
    if (deadline >= 0) {
      const long long remaining = deadline - WatchClockMs();
      left = remaining > 0 ? static_cast<int>(remaining) : 0;
    }
    const int ready = PollWithWatches(sources, 2, left);
    if (ready < 0) return false;
    // A watch served, or its deadline passed: the caller's wait goes on.
    if (ready > 0 || left == 0) return true;
  }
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
  EndNowBy(number);
}

}  // namespace platform
