#pragma once
// The end signals inside the layer (see Host.h for catching them).

namespace platform::x11 {

// The pipe's reading end that a wait also watches; -1 while not caught.
int EndSignalDescriptor();

// Empties the pipe; true from the first end signal on.
bool EndSignalArrived();

}  // namespace platform::x11
