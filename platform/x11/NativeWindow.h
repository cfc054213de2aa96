#pragma once
// The X window behind a window record.
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {

// Makes the X window, unmapped, with the visual of the record's pixel
// format (or the screen's own), its hints and cursor.
bool CreateNativeWindow(WindowRecord& record);

// Destroys the X window unless someone else already did.
void DestroyNativeWindow(WindowRecord& record);

}  // namespace platform::x11
