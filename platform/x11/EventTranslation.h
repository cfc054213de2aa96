#pragma once
// X events become the messages a window procedure expects.
namespace platform::x11 {

// Reads every event the server has sent and queues what it means.
void TranslatePendingEvents();

}  // namespace platform::x11
