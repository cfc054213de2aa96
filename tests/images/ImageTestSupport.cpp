/*
 * Supplies the image tests with streams read from disk or encoded in memory, with the RGBA bytes a
 * merged texture should hold, and with a resource table that replaces the embedded one until its
 * owner is destroyed.
 */
#include "tests/images/ImageTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "images/JpegLibrary.h"

Bytes ReadTestStream(const std::string& name) {
  return ReadFileBytes(std::string(ZINTARA_TEST_DATA) + "/" + name);
}

Bytes MergeColorAndMask(const ReferencePicture& color, const ReferencePicture& mask) {
  // Only the colour picture's size bounds the loop, so the mask must hold at least as many
  // samples.
  const size_t pixels = static_cast<size_t>(color.width) * color.height;
  Bytes rgba(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    std::memcpy(&rgba[i * 4], &color.samples[i * 3], 3);
    rgba[i * 4 + 3] = mask.samples[i];
  }
  return rgba;
}

Bytes EncodeCmyk(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(static_cast<size_t>(width) * 4);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      const unsigned char shade = static_cast<unsigned char>((x * 255) / width);
      const unsigned char line = static_cast<unsigned char>(info.next_scanline * 7);
      const unsigned char pixel[4] = {shade, line, static_cast<unsigned char>(255 - shade), 40};
      std::memcpy(&row[static_cast<size_t>(x) * 4], pixel, 4);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest allocated the buffer and destroying the compressor does not release it, so it is
  // copied and then freed here.
  Bytes stream(buffer, buffer + size);
  std::free(buffer);
  return stream;
}

// Runs before the members are destroyed, so the registered table never points at freed entries.
TestResources::~TestResources() { platform::SetResourceTableForTest(nullptr, 0); }

void TestResources::Add(const std::string& name, const Bytes& bytes) {
  // Each entry has its own heap allocation, so the name and byte pointers in table_ stay valid
  // when entries_ grows.
  entries_.push_back(std::unique_ptr<Entry>(new Entry{name, GuardedBuffer(bytes.data(), bytes.size())}));
  table_.clear();
  for (const auto& e : entries_) {
    table_.push_back({e->name.c_str(), e->bytes.data(), static_cast<uint32_t>(e->bytes.size())});
  }
  platform::SetResourceTableForTest(table_.data(), table_.size());
}
