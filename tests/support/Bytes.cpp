/*
 * Reads whole files through stream iterators, which end at once when the file did not open, and
 * decodes little-endian fields.
 */
#include "tests/support/Bytes.h"

#include <fstream>
#include <iterator>

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ResourcePath(const std::string& name) { return std::string(ZINTARA_RESOURCE_DIR) + "/" + name; }

// Starts at the highest byte: 34 12 in hex with size 2 gives 0x1234. Beyond size 4 the upper bytes
// are shifted out.
std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
  return value;
}
