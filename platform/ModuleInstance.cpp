/*
 * Defines the one module handle that resource lookups share, initially null.
 */
#include "platform/Resources.h"

platform::ModuleHandle instanceHandle = nullptr;
