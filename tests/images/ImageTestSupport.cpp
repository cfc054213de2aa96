#include "tests/images/ImageTestSupport.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "images/JpegLibrary.h"

namespace {

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ReferenceErrors {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

void ReferenceErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ReferenceErrors*>(info->err)->recovery, 1);
}

}  // namespace

Bytes ReadTestStream(const std::string& name) {
  return ReadFile(std::string(ZINTARA_TEST_DATA) + "/" + name);
}

Bytes ReadShippedStream(const std::string& name) {
  return ReadFile(std::string(ZINTARA_RESOURCE_DIR) + "/" + name);
}

ReferencePicture ReferenceDecode(const Bytes& stream) {
  ReferencePicture picture;
  jpeg_decompress_struct info;
  ReferenceErrors errors;
  info.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = ReferenceErrorExit;
  if (setjmp(errors.recovery)) {
    jpeg_destroy_decompress(&info);
    return ReferencePicture();
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.components = info.output_components;
  const size_t rowLength = static_cast<size_t>(picture.width) * picture.components;
  picture.samples.resize(rowLength * picture.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.samples.data() + info.output_scanline * rowLength;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  picture.decoded = true;
  return picture;
}

Bytes MergeColorAndMask(const ReferencePicture& color, const ReferencePicture& mask) {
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
  Bytes stream(buffer, buffer + size);
  std::free(buffer);
  return stream;
}

StreamLayout ReadLayout(const Bytes& stream) {
  StreamLayout layout;
  size_t at = 2;  // past SOI
  layout.markerOffsets.push_back(0);
  while (at + 4 <= stream.size() && stream[at] == 0xFF) {
    layout.markerOffsets.push_back(at);
    const unsigned char marker = stream[at + 1];
    const size_t length = (static_cast<size_t>(stream[at + 2]) << 8) | stream[at + 3];
    at += 2 + length;
    if (marker == 0xDA) {
      layout.scanDataOffset = at;
      break;
    }
  }
  return layout;
}

TestResources::~TestResources() { platform::SetResourceTableForTest(nullptr, 0); }

void TestResources::Add(const std::string& name, const Bytes& bytes) {
  entries_.push_back(std::unique_ptr<Entry>(new Entry{name, GuardedBuffer(bytes.data(), bytes.size())}));
  table_.clear();
  for (const auto& e : entries_) {
    table_.push_back({e->name.c_str(), e->bytes.data(), static_cast<uint32_t>(e->bytes.size())});
  }
  platform::SetResourceTableForTest(table_.data(), table_.size());
}
