/*
 * Turns the JPEG library's fatal errors into a jump back to RunDecoding's setjmp, and its warnings
 * into lines on standard error.
 */
#include "images/JpegErrorManager.h"

namespace {

JpegErrorManager& Manager(j_common_ptr decompressor) {
  return *reinterpret_cast<JpegErrorManager*>(decompressor->err);
}

}  // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager) {
  jpeg_error_mgr* errors = jpeg_std_error(&manager.pub);
  errors->error_exit = JpegErrorExit;
  errors->output_message = JpegOutputMessage;
  manager.pictureName = "";
  manager.message[0] = '\0';
  return errors;
}

void JpegErrorExit(j_common_ptr decompressor) {
  JpegErrorManager& manager = Manager(decompressor);
  (*decompressor->err->format_message)(decompressor, manager.message);
  // The text is already in the manager, which outlives this frame; the function that called setjmp
  // must still be running.
  std::longjmp(manager.recovery, 1);
}

void JpegOutputMessage(j_common_ptr decompressor) {
  char message[JMSG_LENGTH_MAX];
  (*decompressor->err->format_message)(decompressor, message);
  std::fprintf(stderr, "zintara: embedded picture %s: %s\n", Manager(decompressor).pictureName, message);
}
