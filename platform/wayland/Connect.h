#pragma once
// The Wayland backend as platform/select/ sees it: no Wayland type.
#include <string>

#include "platform/linux/Backend.h"

namespace platform::wayland {

// Fills `backend` with the Wayland backend's calls (all but the message
// box's dialog, which is X's or none) and connects to the compositor of
// $WAYLAND_DISPLAY with EGL on it; false with `failure` saying what failed.
bool Connect(subset::Backend* backend, std::string* failure);

}  // namespace platform::wayland
