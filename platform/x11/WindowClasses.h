#pragma once
// The registered window classes.
#include <string>

#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

struct ClassRecord {
  std::string name;
  HINSTANCE instance;
  // The class styles play no part: every window has its own device context
  // (CS_OWNDC) and is redrawn whole each frame.
  WNDPROC windowProc;
  HCURSOR cursor;
};

// Class names compare without regard to case, as on Windows.
const ClassRecord* FindClass(LPCSTR name, HINSTANCE instance);

// The token LoadCursor gives for the standard arrow.
HCURSOR ArrowCursorHandle();

}  // namespace platform::x11
