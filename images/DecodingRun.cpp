#include "images/DecodingRun.h"

#include "images/JpegErrorManager.h"
#include "images/MemorySource.h"
#include "images/ResourceBlock.h"

namespace {

// Ends a run early: nothing uses the object afterwards, so it goes at once.
bool Abandon(jpeg_decompress_struct& decompressor, ResourceBlock* block) {
  jpeg_destroy_decompress(&decompressor);
  ReleaseResourceBlock(block);
  return false;
}

}  // namespace

bool RunDecoding(const DecodingStep* steps, int count, void* loader) {
  // Changed after setjmp and read after longjmp: it must not live in a register.
  ResourceBlock* volatile block = nullptr;
  jpeg_decompress_struct decompressor;
  JpegErrorManager errors;
  decompressor.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JpegErrorExit;
  if (setjmp(errors.recovery)) return Abandon(decompressor, block);
  jpeg_CreateDecompress(&decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));

  for (int i = 0; i < count; ++i) {
    const DecodingStep& step = steps[i];
    block = OpenResourceBlock(step.resourceName);
    if (!block) return Abandon(decompressor, nullptr);
    AttachMemorySource(&decompressor, block);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    if (!step.begin(&decompressor, loader)) return Abandon(decompressor, block);
    JSAMPARRAY row = (*decompressor.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
        static_cast<JDIMENSION>(decompressor.output_components) * decompressor.output_width, 1);
    while (decompressor.output_scanline < decompressor.output_height) {
      const JDIMENSION rowIndex = decompressor.output_scanline;
      jpeg_read_scanlines(&decompressor, row, 1);
      step.row(row[0], rowIndex, loader);
    }
    jpeg_finish_decompress(&decompressor);
    if (i == count - 1) jpeg_destroy_decompress(&decompressor);
    ReleaseResourceBlock(block);
    block = nullptr;
  }
  return true;
}
