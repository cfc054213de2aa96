// Single-stream pictures, kept in the stream's own components: a grey stream
// such as the logo strip becomes an alpha-only texture.
#include <cstdint>
#include <cstring>

#include "images/DecodingRun.h"
#include "images/PixelBuffer.h"
#include "images/TextureDecoding.h"
#include "images/TextureLoaders.h"

namespace {

// Bytes in one row, with no padding between rows: 3 components at width 100 give 24 / 8 * 100 =
// 300.
size_t RowLength(const TextureImage& image) {
  return static_cast<size_t>(image.bitsPerPixel / 8) * static_cast<uint32_t>(image.width);
}

bool BeginImage(j_decompress_ptr decompressor, void* loader) {
  TextureImage& image = *static_cast<TextureImage*>(loader);
  image.width = static_cast<int32_t>(decompressor->output_width);
  image.height = static_cast<int32_t>(decompressor->output_height);
  image.bitsPerPixel = decompressor->output_components * 8;
  // Size and depth are set first because RowLength reads them for every row that follows.
  return AllocatePixels(image, static_cast<uint32_t>(decompressor->output_components));
}

void ImageRow(const JSAMPLE* row, JDIMENSION rowIndex, void* loader) {
  TextureImage& image = *static_cast<TextureImage*>(loader);
  const size_t length = RowLength(image);
  // RunDecoding reuses one row buffer, so the samples must be copied out before the next scanline
  // overwrites them.
  std::memcpy(image.pixels + rowIndex * length, row, length);
}

}  // namespace

bool DecodeAlphaImage(TextureImage& image, const char* name) {
  const DecodingStep step = {name, BeginImage, ImageRow};
  if (RunDecoding(&step, 1, &image)) return true;
  // A stream can fail after BeginImage has allocated, so a half-filled buffer is given up here.
  ReleasePixels(image);
  return false;
}

bool LoadAlphaImage(TextureImage& image, const char* name) {
  return DecodeAlphaImage(image, name) && UploadTexture(image);
}
