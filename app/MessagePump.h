#pragma once
// The pump of a pass and its paced frame step.
#include "app/GLWindow.h"

// Dispatches the window's messages until WM_QUIT; renders a frame whenever
// none is waiting and the window is active, and waits otherwise.
void RunMessagePump(GLWindow& window, MSG& message);

// Renders, shows and paces one frame.
void RunFrameStep(GLWindow& window);
