/*
 * Lets other users' descriptors and deadlines share the wait of whoever calls PollWithWatches.
 * Each call polls the caller's sources together with the table's watches, sleeping no longer than
 * the nearest deadline. It then runs the handlers of ready descriptors, and after them those whose
 * deadline has passed. A handler that returns true makes the caller's wait return.
 */
#include "platform/posix/Watches.h"

#include <poll.h>
#include <time.h>

#include <cerrno>

namespace platform {
namespace {

struct Watch {
  bool used = false;
  int descriptor = -1;
  short events = 0;
  // A time on WatchClockMs, not a duration; -1 for none. It counts even while the descriptor is
  // negative or events is 0.
  long long deadlineMs = -1;
  WatchHandler handler = nullptr;
  void* context = nullptr;
  // Told apart from a watch added in its place while handlers run.
  unsigned generation = 0;
};

// Few users (the session bus has a watch or two and a timeout): a fixed
// table, so a handler's changes never move the entries under a wait.
constexpr int kMaxWatches = 16;
constexpr int kMaxSources = 8;
Watch watches[kMaxWatches];

bool Valid(int id) { return id >= 0 && id < kMaxWatches && watches[id].used; }

}  // namespace

long long WatchClockMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

int AddWatch(int descriptor, short events, WatchHandler handler, void* context) {
  for (int id = 0; id < kMaxWatches; ++id) {
    Watch& watch = watches[id];
    if (watch.used) continue;
    // RemoveWatch clears only `used`, so the count carries on across reuse of the slot.
    const unsigned generation = watch.generation + 1;
    watch = Watch{true, descriptor, events, -1, handler, context, generation};
    return id;
  }
  return -1;
}

void UpdateWatch(int id, int descriptor, short events, long long deadlineMs) {
  if (!Valid(id)) return;
  watches[id].descriptor = descriptor;
  watches[id].events = events;
  watches[id].deadlineMs = deadlineMs;
}

void RemoveWatch(int id) {
  if (Valid(id)) watches[id].used = false;
}

int PollWithWatches(pollfd* sources, int count, int timeoutMs) {
  if (count > kMaxSources) count = kMaxSources;
  pollfd all[kMaxSources + kMaxWatches];
  int owner[kMaxWatches];
  unsigned generation[kMaxWatches];
  for (int i = 0; i < count; ++i) all[i] = sources[i];
  int total = count;
  long long earliest = -1;
  for (int id = 0; id < kMaxWatches; ++id) {
    const Watch& watch = watches[id];
    if (!watch.used) continue;
    if (watch.deadlineMs >= 0 && (earliest < 0 || watch.deadlineMs < earliest)) earliest = watch.deadlineMs;
    if (watch.descriptor < 0 || watch.events == 0) continue;
    // With two caller sources, the first watch is all[2] and owner[0].
    owner[total - count] = id;
    generation[total - count] = watch.generation;
    all[total++] = {watch.descriptor, watch.events, 0};
  }
  int timeout = timeoutMs;
  if (earliest >= 0) {
    const long long left = earliest - WatchClockMs();
    const int untilDeadline = left <= 0 ? 0 : left > 1 << 30 ? 1 << 30 : static_cast<int>(left);
    if (timeout < 0 || untilDeadline < timeout) timeout = untilDeadline;
  }
  const int ready = poll(all, static_cast<nfds_t>(total), timeout);
  // An interrupted poll counts as nothing ready: no handler runs and the sources' revents stay
  // unwritten.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  int callersReady = 0;
  for (int i = 0; i < count; ++i) {
    sources[i].revents = all[i].revents;
    if (all[i].revents) ++callersReady;
  }
  bool wake = false;
  for (int i = count; i < total; ++i) {
    const int id = owner[i - count];
    // An earlier handler may have removed this watch or refilled its slot; generation 5 polled, 6
    // now, means the events belong to the old one.
    if (!all[i].revents || !watches[id].used || watches[id].generation != generation[i - count]) continue;
    wake |= watches[id].handler(watches[id].context, all[i].revents);
  }
  const long long now = WatchClockMs();
  for (int id = 0; id < kMaxWatches; ++id) {
    Watch& watch = watches[id];
    if (!watch.used || watch.deadlineMs < 0 || watch.deadlineMs > now) continue;
    // Cleared before the call, so that a new deadline set by the handler through UpdateWatch
    // survives.
    watch.deadlineMs = -1;
    wake |= watch.handler(watch.context, 0);
  }
  // The 1 may come with no revents set.
  return wake && callersReady == 0 ? 1 : callersReady;
}

}  // namespace platform
