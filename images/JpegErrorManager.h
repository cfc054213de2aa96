#pragma once
#include <csetjmp>

#include "images/JpegLibrary.h"

// The library's standard error manager with a recovery point behind it. The
// library hands `JpegErrorExit` only its own part, so that part comes first.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

// Installed as `error_exit`: writes the library's message to standard error
// and jumps back to the recovery point with 1. Never returns.
[[noreturn]] void JpegErrorExit(j_common_ptr decompressor);
