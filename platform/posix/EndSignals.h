#pragma once
// SIGTERM, SIGINT and SIGHUP, the signals that end a screen saver: their
// handlers only write to a pipe, which the message queue's wait and the
// pacing sleep watch, so that the program ends by its usual path, and then
// by the signal itself.

namespace platform {

// Catches the three from here on, also when the process started with one of
// them ignored, as a shell's background job does with SIGINT: a host or a
// user sending one means it.
void CatchEndSignals();

// Waits until `descriptor` has input (a negative one is not watched), an
// end signal comes, or `timeoutMs` pass (-1: no limit). False only when the
// wait itself failed.
bool WaitForInputOrEndSignal(int descriptor, int timeoutMs);

// Empties the pipe; true from the first end signal on.
bool EndSignalArrived();

// The first end signal caught; 0 before one.
int FirstEndSignal();

// Ends the process by `number` with its default action, as Unix programs
// that clean up on a signal do, so that the parent (a screen-saver host, a
// shell) sees death by that signal. Standard output is flushed first.
[[noreturn]] void DieBySignal(int number);

}  // namespace platform
