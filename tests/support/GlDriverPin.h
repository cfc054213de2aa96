#pragma once

// Keeps the Mesa DRI driver of the current context loaded until the process
// ends. Otherwise closing the last display unloads it, the blocks its static
// data pointed at look unreachable, and the leak checker reports them.
void KeepGlDriverLoaded();
