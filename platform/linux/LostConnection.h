#pragma once
// The end of a run whose window system has gone: one line on standard
// error, then status 1, as every backend ends it.

namespace platform::subset {

// Writes "PROGRAM: lost the connection to WHAT NAME" with write(2) alone,
// so that it may also end a crash, and exits at once: exit handlers could
// touch the dead connection.
[[noreturn]] void EndOnLostConnection(const char* what, const char* name);

}  // namespace platform::subset
