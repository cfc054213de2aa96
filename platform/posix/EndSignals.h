#pragma once
// SIGTERM, SIGINT and SIGHUP, the signals that end a screen saver: their
// handlers only write to a pipe, which the message queue's wait and the
// pacing sleep watch, so that the program ends by its usual path.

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

}  // namespace platform
