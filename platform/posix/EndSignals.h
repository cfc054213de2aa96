#pragma once
// SIGTERM, SIGINT and SIGHUP, the signals that end a screen saver. While the
// program holds something that its orderly end gives back (a window, and
// with it the screen saver's suspension and the idle inhibition), their
// handlers only write to a pipe, which the program's one wait watches
// (beside the watches of Watches.h), so that the program ends by its usual
// path, and then by the signal itself; an orderly end that has not finished
// kOrderlyEndSeconds after the signal (a call on a server or bus that has
// stopped answering) is cut short by the signal. While nothing is held, the
// signal ends the process at once.

namespace platform {

// Catches the three from here on, also when the process started with one of
// them ignored, as a shell's background job does with SIGINT: a host or a
// user sending one means it.
void CatchEndSignals();

// How long the orderly end may take after the first end signal.
constexpr unsigned kOrderlyEndSeconds = 3;

// One more, or one less, of what the orderly end gives back; counted, as
// the windows are.
void BeginHolding();
void EndHolding();

// Waits until `descriptor` has input (a negative one is not watched), an
// end signal comes, a watch's handler asks (Watches.h), or `timeoutMs` pass
// (-1: no limit); the watches that are ready are served meanwhile. False
// only when the wait itself failed.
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
