#include "images/JpegErrorManager.h"

void JpegErrorExit(j_common_ptr decompressor) {
  (*decompressor->err->output_message)(decompressor);
  JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(decompressor->err);
  std::longjmp(manager->recovery, 1);
}
