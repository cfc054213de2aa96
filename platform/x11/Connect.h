#pragma once
// The X backend as platform/select/ sees it: no X type.
#include <string>

#include "platform/linux/Backend.h"

namespace platform::x11 {

// Fills `backend` with the X backend's calls; true when the X server on
// $DISPLAY answers, false with `failure` saying why (platform/x11/Backend.cpp).
bool Connect(subset::Backend* backend, std::string* failure);

// The message box's X dialog (platform/x11/MessageBox.cpp), which the
// Wayland backend shows too when $DISPLAY names a display.
void ShowMessageBox(const subset::WindowRecord* owner, const char* text, const char* caption,
                    bool exclamation);

}  // namespace platform::x11
