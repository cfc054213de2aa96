/*
 * Holds the flags and window pointer that passes and messages share.
 */
#include "app/ShellState.h"

int keepRunning = 0;
int fullscreenRequested = 1;
GLWindow* currentWindow = nullptr;
