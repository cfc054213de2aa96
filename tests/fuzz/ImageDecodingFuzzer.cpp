// Fuzzes the loaders' decoding run: the input is a colour stream and a mask
// stream, decoded through the resource seam from buffers that end at an
// inaccessible page, so that any read past a block faults, libjpeg's included. Layout: two bytes (little
// endian) give the colour stream's length, the colour stream follows and the mask is the rest.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "images/JpegLibrary.h"
#include "images/PixelBuffer.h"
#include "images/TextureDecoding.h"
#include "platform/Resources.h"
#include "resources/EmbeddedStreams.h"
#include "tests/images/GuardedBuffer.h"

// The fuzzer decodes only the streams it registers, so it carries no program
// streams: its own table of them is empty.
extern "C" {
const platform::EmbeddedResource zintaraEmbeddedStreams[1] = {};
const size_t zintaraEmbeddedStreamCount = 0;
}

namespace {

// Pictures beyond the atlas's size only make the run slow, not different:
// their headers are read with plain libjpeg and they are passed over.
constexpr uint64_t kMaxPixels = 1024 * 1024;

struct HeaderErrors {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

bool SmallEnough(const unsigned char* data, size_t size) {
  jpeg_decompress_struct info;
  HeaderErrors errors;
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<HeaderErrors*>(common->err)->recovery, 1);
  };
  errors.pub.emit_message = [](j_common_ptr, int) {};
  if (setjmp(errors.recovery)) {
    jpeg_destroy_decompress(&info);
    return true;  // the loaders fail on it too, and quickly
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  const uint64_t pixels = static_cast<uint64_t>(info.image_width) * info.image_height;
  jpeg_destroy_decompress(&info);
  return pixels <= kMaxPixels;
}

void Check(bool loaded, const TextureImage& image) {
  if (loaded != (image.pixels != nullptr)) std::abort();
  if (loaded && (image.width <= 0 || image.height <= 0)) std::abort();
  if (image.glName != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t colorSize = static_cast<size_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  if (colorSize > size) colorSize = size;
  const size_t maskSize = size - colorSize;
  const GuardedBuffer color(data, colorSize);
  const GuardedBuffer mask(data + colorSize, maskSize);
  if (!SmallEnough(color.data(), colorSize) || !SmallEnough(mask.data(), maskSize)) return 0;

  const platform::EmbeddedResource table[] = {
      {"COLOR", color.data(), static_cast<uint32_t>(colorSize)},
      {"MASK", mask.data(), static_cast<uint32_t>(maskSize)},
  };
  platform::SetResourceTableForTest(table, 2);

  TextureImage atlas = {};
  Check(DecodeColorWithMask(atlas, "COLOR", "MASK"), atlas);
  ReleasePixels(atlas);

  TextureImage single = {};
  Check(DecodeAlphaImage(single, "MASK"), single);
  ReleasePixels(single);

  platform::SetResourceTableForTest(nullptr, 0);
  return 0;
}
