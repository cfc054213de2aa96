#pragma once
// The status the program ends with when it fails, on every platform.

namespace platform {

// No window could be made (no display, a display that cannot be opened, no
// GL), or the window system went away: after a message.
constexpr int kFailedRunStatus = 1;

}  // namespace platform
