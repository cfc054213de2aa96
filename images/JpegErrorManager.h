#pragma once
#include <csetjmp>

#include "images/JpegLibrary.h"

// The library's standard error manager with a recovery point behind it, and
// the embedded picture being decoded, which every message names. The
// library hands its callbacks only its own part, so that part comes first.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
  const char* pictureName;
  // The library's text of the error that ended the run.
  char message[JMSG_LENGTH_MAX];
};

// Installs the callbacks below on `manager`, with the library's defaults
// for the rest, and returns its library part for `jpeg_decompress_struct`.
jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager);

// Installed as `error_exit`: keeps the library's message and jumps back to
// the recovery point with 1. Never returns.
[[noreturn]] void JpegErrorExit(j_common_ptr decompressor);

// Installed as `output_message`, for the warnings the library lets through
// (the first of a stream's corrupt data): one line on standard error that
// names the picture.
void JpegOutputMessage(j_common_ptr decompressor);
