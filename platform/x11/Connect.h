#pragma once
// The X backend as platform/select/ sees it: no X type.
#include "platform/linux/Backend.h"

namespace platform::x11 {

// Fills `backend` with the X backend's calls; true when the X server on
// $DISPLAY answers (platform/x11/Backend.cpp).
bool Connect(subset::Backend* backend);

}  // namespace platform::x11
