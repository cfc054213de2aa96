#pragma once
// The choice of window system, made by the Linux entry before WinMain (and
// by tests that drive the shell in-process): the backends of the order
// (BackendChoice.h) are connected to in turn, and the first that answers is
// the one the Win32 subset uses. No window-system type here.
#include "platform/select/BackendChoice.h"

namespace platform::subset {
struct Backend;
}

namespace platform::selection {

// Connects to the backends of `order` (ChooseBackendOrder's, without an
// error: the caller reports that) in turn and hands the first that answers
// to the subset. False when none answers: then each backend tried says why
// on standard error, one line each, and the subset keeps the last one
// tried, unconnected, so that the shell's first window fails as it does
// without a display (with the box through X, where the Wayland backend
// failed and $DISPLAY is set).
bool ChooseBackend(const BackendOrder& order);

// Fills `table` with the calls of the built-in backend `name` and connects
// it; false when it does not answer, or no such backend is built in, with
// `failure` (when given) saying why.
bool ConnectBackend(const std::string& name, subset::Backend* table, std::string* failure = nullptr);

// The order of a named backend alone: what the tests use.
BackendOrder ForcedBackend(const char* name);

}  // namespace platform::selection
