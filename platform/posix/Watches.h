#pragma once
// Descriptors and deadlines that the program's one wait serves besides its
// own (WaitForInputOrEndSignal, EndSignals.h, behind the message queue's
// wait, the message box's and Sleep): a library with a connection of its
// own (the session bus, a window system's event stream) is then served
// while the program waits for anything else, and never needs a wait of its
// own.
//
// Use: AddWatch once with the descriptor, the poll(2) events wanted and a
// handler; UpdateWatch whenever what it waits for changes (events 0 and no
// deadline leave it idle); RemoveWatch before the descriptor is closed. The
// handler runs inside a wait, on the program's one thread, with the events
// poll reported (0 when the deadline passed, which also clears it); it may
// add, update and remove watches, its own too, but must not wait itself.
// It returns true when what it did is something the waiting caller must
// see (as input on the caller's own descriptor would end its wait).

#include <poll.h>

namespace platform {

using WatchHandler = bool (*)(void* context, short readyEvents);

// The watch's id, or -1 when the table is full.
int AddWatch(int descriptor, short events, WatchHandler handler, void* context);

// `descriptor` negative: none; `deadlineMs` on CLOCK_MONOTONIC in
// milliseconds (WatchClockMs), negative: none.
void UpdateWatch(int id, int descriptor, short events, long long deadlineMs);

void RemoveWatch(int id);

// The clock of the deadlines.
long long WatchClockMs();

// Waits on `sources[0..count)` (the caller's, filled as for poll) and every
// watch for at most `timeoutMs` (-1: no limit), then runs the handlers of
// the watches that are ready (their deadlines too). The number of the
// caller's sources that are ready, at least 1 when a handler asked to end
// the wait, 0 when only watches were served or the time passed (which may
// be sooner than `timeoutMs`, at a watch's deadline); -1 only when poll
// failed other than by a signal. For the wait in EndSignals.cpp.
int PollWithWatches(pollfd* sources, int count, int timeoutMs);

}  // namespace platform
