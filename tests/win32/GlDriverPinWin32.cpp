#include "tests/support/GlDriverPin.h"

// opengl32 stays loaded for the whole process on Windows: nothing to pin.
void KeepGlDriverLoaded() {}
