/*
 * Reads PNG files back by independent routes, so that a test can check the container and the
 * picture separately. One walks the raw bytes chunk by chunk and needs only zlib's CRC; one
 * decodes pixels and texts through libpng; one hands the file to the external pngcheck tool. The
 * completeness check and the zTXt inflater build on the chunk walk's results. No state is shared
 * between calls, and failures come back as false, an empty string or an exit status of -1.
 */
#include "tests/snapshot/PngInspect.h"

#include <png.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/Bytes.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  // Each byte is widened before its shift, since a promoted int would overflow at 24 bits for
  // bytes from 128 up. Bytes 0, 0, 1, 2 give 258.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// libpng's reader. Everything with a destructor lives in the caller's frame,
// so a long jump back to the recovery point here skips none.
bool DecodeInto(FILE* file, DecodedPng* decoded, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_infop endInfo = png_create_info_struct(png);
  if (!info || !endInfo || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, &endInfo);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  decoded->width = png_get_image_width(png, info);
  decoded->height = png_get_image_height(png, info);
  decoded->bitDepth = png_get_bit_depth(png, info);
  decoded->colorType = png_get_color_type(png, info);
  decoded->interlace = png_get_interlace_type(png, info);
  // Compositors' screenshots may carry alpha, which says nothing here.
  if (decoded->bitDepth == 8 && decoded->colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
    // The row buffers hold three bytes a pixel, so a fourth channel would run past them. The
    // recorded colorType still says RGBA.
    png_set_strip_alpha(png);
  } else if (decoded->bitDepth != 8 || decoded->colorType != PNG_COLOR_TYPE_RGB) {
    // Jumps back to the setjmp above, which frees the structs and returns false.
    png_error(png, "not 8-bit RGB");
  }
  // The row pointers set below point into this buffer, so it must keep its size until the image is
  // read.
  decoded->rgb.assign(size_t(decoded->width) * decoded->height * 3, 0);
  rows->resize(decoded->height);
  for (uint32_t y = 0; y < decoded->height; ++y) (*rows)[y] = &decoded->rgb[size_t(y) * decoded->width * 3];
  png_read_image(png, rows->data());
  png_read_end(png, endInfo);
  // The texts ahead of the image land in info, any after it in endInfo.
  for (png_infop source : {info, endInfo}) {
    png_textp texts = nullptr;
    const int count = png_get_text(png, source, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
      // Copied because libpng's text array goes away with the info structs.
      decoded->texts.push_back({texts[i].compression, texts[i].key, texts[i].text ? texts[i].text : ""});
    }
  }
  png_destroy_read_struct(&png, &info, &endInfo);
  return true;
}

}  // namespace

bool ReadPngChunks(const std::string& path, std::vector<PngChunk>* chunks) {
  const Bytes bytes = ReadFileBytes(path);
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  chunks->clear();
  size_t at = 8;
  while (at < bytes.size()) {
    // Length, type and CRC take 4 bytes each, so even an empty chunk needs 12. A 13-byte IHDR at
    // offset 8 puts the next chunk at 33.
    if (bytes.size() - at < 12) return false;
    const uint32_t length = BigEndian32(&bytes[at]);
    if (bytes.size() - at - 12 < length) return false;
    const uint8_t* typeAndData = &bytes[at + 4];
    PngChunk chunk;
    chunk.type.assign(reinterpret_cast<const char*>(typeAndData), 4);
    chunk.data.assign(typeAndData + 4, typeAndData + 4 + length);
    // The CRC covers type and data but not the length field. A mismatch is only recorded in the
    // chunk, and the walk goes on.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, typeAndData, length + 4));
    chunk.crcMatches = crc == BigEndian32(typeAndData + 4 + length);
    chunks->push_back(std::move(chunk));
    at += 12 + size_t(length);
  }
  return true;
}

bool DecodePng(const std::string& path, DecodedPng* decoded) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<png_bytep> rows;
  *decoded = DecodedPng();
  const bool ok = DecodeInto(file, decoded, &rows);
  std::fclose(file);
  return ok;
}

std::string InflateZtxt(const PngChunk& chunk, std::string* key) {
  const auto nul = std::find(chunk.data.begin(), chunk.data.end(), 0);
  // A zTXt chunk holds the key, a zero byte, the compression method (0 is deflate) and then the
  // zlib stream.
  if (nul == chunk.data.end() || nul + 1 == chunk.data.end() || *(nul + 1) != 0) return "";
  key->assign(chunk.data.begin(), nul);
  const auto compressed = nul + 2;
  std::vector<uint8_t> out(4096);
  uLongf outLength = out.size();
  // Text that inflates to more than 4096 bytes fails here and gives an empty string, though the
  // key is already set.
  if (uncompress(out.data(), &outLength, &*compressed, uLong(chunk.data.end() - compressed)) != Z_OK)
    return "";
  return std::string(out.begin(), out.begin() + outLength);
}

PngcheckResult RunPngcheck(const std::string& path) {
  PngcheckResult result = {-1, ""};
  const std::string command = "pngcheck -v '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // A pngcheck ended by a signal has no exit code and reports -1, as does a pipe that fails to
  // open.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string SnapshotName(int width, int height, int number) {
  char name[64];
  // Three digits is a minimum: 64 x 1920, number 1, gives snap_064_x_1920_1.png.
  std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
  return name;
}

bool PngComplete(const std::string& path) {
  std::vector<PngChunk> chunks;
  return ReadPngChunks(path, &chunks) && !chunks.empty() && chunks.back().type == "IEND";
}
