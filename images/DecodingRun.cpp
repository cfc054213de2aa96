#include "images/DecodingRun.h"

#include <cstdio>

#include "images/JpegErrorManager.h"
#include "images/MemorySource.h"
#include "images/ResourceBlock.h"

namespace {

// Ends a run early: nothing uses the object afterwards, so it goes at once.
// One line says which embedded picture failed and why: the layer goes on
// without its texture, and a nearly blank picture would say nothing.
bool Abandon(jpeg_decompress_struct& decompressor, ResourceBlock* block, const char* name, const char* why) {
  std::fprintf(stderr, "zintara: cannot use the embedded picture %s: %s\n", name, why);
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
  decompressor.err = InstallJpegErrorManager(errors);
  if (setjmp(errors.recovery)) return Abandon(decompressor, block, errors.pictureName, errors.message);
  jpeg_CreateDecompress(&decompressor, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));

  for (int i = 0; i < count; ++i) {
    const DecodingStep& step = steps[i];
    errors.pictureName = step.resourceName;
    block = OpenResourceBlock(step.resourceName);
    if (!block) return Abandon(decompressor, nullptr, step.resourceName, "it is missing");
    AttachMemorySource(&decompressor, block);
    jpeg_read_header(&decompressor, TRUE);
    // Refused before the library sets up its buffers for the whole size.
    if (decompressor.image_width > kLargestPictureSide || decompressor.image_height > kLargestPictureSide) {
      char why[96];
      std::snprintf(why, sizeof why, "%u x %u pixels is larger than %u x %u", decompressor.image_width,
                    decompressor.image_height, kLargestPictureSide, kLargestPictureSide);
      return Abandon(decompressor, block, step.resourceName, why);
    }
    jpeg_start_decompress(&decompressor);
    if (!step.begin(&decompressor, loader)) {
      char why[96];
      std::snprintf(why, sizeof why, "%u x %u pixels of %d components do not fit", decompressor.output_width,
                    decompressor.output_height, decompressor.output_components);
      return Abandon(decompressor, block, step.resourceName, why);
    }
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
