#pragma once
// The thread's message queue: posted messages and input from X events.
#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

// Queues a message made from an X event.
void QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once, as SendMessage does; 0 when the
// window is unknown.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops what is still queued for a destroyed window.
void DiscardMessagesOf(HWND window);

}  // namespace platform::x11
