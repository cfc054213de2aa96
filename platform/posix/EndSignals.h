#pragma once
// SIGTERM, SIGINT and SIGHUP, the signals that end a screen saver: their
// handlers only write to a pipe, which the message queue's wait and the
// pacing sleep watch, so that the program ends by its usual path.

namespace platform {

// Catches the three from here on, also when the process started with one of
// them ignored, as a shell's background job does with SIGINT: a host or a
// user sending one means it.
void CatchEndSignals();

// The pipe's reading end; -1 while the signals are not caught.
int EndSignalDescriptor();

// Empties the pipe; true from the first end signal on.
bool EndSignalArrived();

}  // namespace platform
