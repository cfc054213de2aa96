#pragma once
// The shell's process-wide state, on the one thread.
struct GLWindow;

// 1 while another pass is to follow.
extern int keepRunning;
// The window mode of the next pass: 1 fullscreen, 0 windowed.
extern int fullscreenRequested;
// The application's window record, for the whole run.
extern GLWindow* currentWindow;
