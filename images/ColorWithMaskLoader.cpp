// The photo atlas: colour and alpha come from two streams, merged into one
// RGBA buffer as they decode, so no separate colour or mask picture is held.
#include <cstdint>

#include "images/DecodingRun.h"
#include "images/PixelBuffer.h"
#include "images/TextureDecoding.h"
#include "images/TextureLoaders.h"

namespace {

bool BeginColor(j_decompress_ptr decompressor, void* loader) {
  TextureImage& image = *static_cast<TextureImage*>(loader);
  image.width = static_cast<int32_t>(decompressor->output_width);
  image.height = static_cast<int32_t>(decompressor->output_height);
  image.bitsPerPixel = 32;
  // The row step reads three samples a pixel.
  if (decompressor->output_components != 3) return false;
  return AllocatePixels(image, 4);
}

void ColorRow(const JSAMPLE* row, JDIMENSION rowIndex, void* loader) {
  TextureImage& image = *static_cast<TextureImage*>(loader);
  unsigned char* pixel =
      image.pixels + static_cast<size_t>(rowIndex) * static_cast<uint32_t>(image.width) * 4;
  for (int32_t x = 0; x < image.width; ++x, pixel += 4, row += 3) {
    pixel[0] = row[0];
    pixel[1] = row[1];
    pixel[2] = row[2];
  }
}

// The mask must cover the colour picture exactly, one sample a pixel.
bool BeginMask(j_decompress_ptr decompressor, void* loader) {
  const TextureImage& image = *static_cast<TextureImage*>(loader);
  return decompressor->output_components == 1 &&
         decompressor->output_width == static_cast<JDIMENSION>(image.width) &&
         decompressor->output_height == static_cast<JDIMENSION>(image.height);
}

void MaskRow(const JSAMPLE* row, JDIMENSION rowIndex, void* loader) {
  TextureImage& image = *static_cast<TextureImage*>(loader);
  unsigned char* alpha =
      image.pixels + static_cast<size_t>(rowIndex) * static_cast<uint32_t>(image.width) * 4 + 3;
  for (int32_t x = 0; x < image.width; ++x, alpha += 4) *alpha = row[x];
}

}  // namespace

bool DecodeColorWithMask(TextureImage& image, const char* colorName, const char* maskName) {
  const DecodingStep steps[] = {{colorName, BeginColor, ColorRow}, {maskName, BeginMask, MaskRow}};
  if (RunDecoding(steps, 2, &image)) return true;
  ReleasePixels(image);
  return false;
}

bool LoadColorWithMask(TextureImage& image, const char* colorName, const char* maskName) {
  return DecodeColorWithMask(image, colorName, maskName) && UploadTexture(image);
}
