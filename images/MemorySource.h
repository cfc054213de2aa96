#pragma once
#include "images/JpegLibrary.h"
#include "images/ResourceBlock.h"

// A data source that offers the library a whole resource block at once, read
// in place. The library's record comes first so that `src` can be cast back.
struct MemorySource {
  jpeg_source_mgr pub;
  ResourceBlock* block;
};

// Makes `decompressor` read its next stream from `block`. The source record is
// allocated once per decompression object, in its permanent pool, and reused.
void AttachMemorySource(j_decompress_ptr decompressor, ResourceBlock* block);
