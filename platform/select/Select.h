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

// Connects as `request` says and hands the backend to the subset. False
// when none answers: then each backend tried says why on standard error,
// one line each, and the subset keeps the last one tried, unconnected, so
// that the shell's first window fails as it does without a display (with
// the box through X, where the Wayland backend failed and $DISPLAY is
// set). A usage error
// (`BackendOrder::error`) is for the caller to report: check it first.
bool ChooseBackend(const BackendRequest& request);

// Fills `table` with the calls of the built-in backend `name` and connects
// it; false when it does not answer, or no such backend is built in, with
// `failure` (when given) saying why.
bool ConnectBackend(const std::string& name, subset::Backend* table, std::string* failure = nullptr);

// The request for a named backend: what the tests use.
BackendRequest ForcedBackend(const char* name);

}  // namespace platform::selection
