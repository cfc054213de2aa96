/*
 * Decodes a whole JPEG in memory into one packed sample buffer. A fatal libjpeg error jumps from
 * ErrorExit back into ReferenceDecode, which releases the decoder and returns an empty picture.
 */
#include "tests/support/ReferenceJpeg.h"

#include <csetjmp>
#include <cstdio>

// After cstddef and cstdio: jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace {

// The libjpeg part has to stay first, because ErrorExit casts a pointer to it into a pointer to
// the whole struct.
struct ErrorManager {
  jpeg_error_mgr standard;
  std::jmp_buf recovery;
};

// The library's default handler ends the process, and a replacement must not return to the
// library, hence the jump.
void ErrorExit(j_common_ptr library) {
  library->err->output_message(library);
  std::longjmp(reinterpret_cast<ErrorManager*>(library->err)->recovery, 1);
}

}  // namespace

ReferencePicture ReferenceDecode(const Bytes& stream) {
  ReferencePicture picture;
  if (stream.empty()) return picture;
  jpeg_decompress_struct decompressor;
  ErrorManager errors;
  decompressor.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = ErrorExit;
  if (setjmp(errors.recovery)) {
    jpeg_destroy_decompress(&decompressor);
    // A new picture, so sizes already filled in do not escape.
    return ReferencePicture();
  }
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, stream.data(), static_cast<unsigned long>(stream.size()));
  jpeg_read_header(&decompressor, TRUE);
  jpeg_start_decompress(&decompressor);
  picture.width = static_cast<int>(decompressor.output_width);
  picture.height = static_cast<int>(decompressor.output_height);
  picture.components = decompressor.output_components;
  const std::size_t rowLength = static_cast<std::size_t>(picture.width) * picture.components;
  picture.samples.resize(rowLength * picture.height);
  while (decompressor.output_scanline < decompressor.output_height) {
    // At width 5 with 3 components a row takes 15 samples, so row 2 starts at 30.
    JSAMPROW row = picture.samples.data() + rowLength * decompressor.output_scanline;
    jpeg_read_scanlines(&decompressor, &row, 1);
  }
  jpeg_finish_decompress(&decompressor);
  jpeg_destroy_decompress(&decompressor);
  picture.decoded = true;
  return picture;
}
