#pragma once
// Bytes of files read whole, and the little-endian fields of the Windows formats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The whole file, or nothing when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
// The same as text.
std::string ReadFileText(const std::string& path);
// Where the committed pictures live: resources/NAME.
std::string ResourcePath(const std::string& name);
// The unsigned little-endian number of size bytes at offset at; throws past the end.
std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int size);
