/*
 * Shows a modal error box that needs no window of the program.
 */
#include "app/Application.h"

void ShowErrorBox(const char* text) { MessageBox(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION); }
