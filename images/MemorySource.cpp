#include "images/MemorySource.h"

#include <jerror.h>

#include <algorithm>

namespace {

void IgnoreSource(j_decompress_ptr) {}

// Only reached for a stream cut short or damaged: the whole block was handed
// over at attach time. An end-of-image marker lets the decoder finish early
// with the rows it has, and no byte outside the block is ever offered.
boolean FillInputBuffer(j_decompress_ptr decompressor) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  WARNMS(decompressor, JWRN_JPEG_EOF);
  decompressor->src->next_input_byte = kEndOfImage;
  decompressor->src->bytes_in_buffer = sizeof(kEndOfImage);
  return TRUE;
}

// Passes over marker segments the library does not interpret; a skip never
// runs past what the buffer holds.
void SkipInputData(j_decompress_ptr decompressor, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = decompressor->src;
  const size_t skipped = std::min(static_cast<size_t>(count), source->bytes_in_buffer);
  source->next_input_byte += skipped;
  source->bytes_in_buffer -= skipped;
}

}  // namespace

void AttachMemorySource(j_decompress_ptr decompressor, ResourceBlock* block) {
  if (!decompressor->src) {
    decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(MemorySource)));
  }
  MemorySource* source = reinterpret_cast<MemorySource*>(decompressor->src);
  source->pub.init_source = IgnoreSource;
  source->pub.term_source = IgnoreSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->block = block;
  source->pub.next_input_byte = block->data;
  source->pub.bytes_in_buffer = block->size;
}
