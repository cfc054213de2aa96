// The marker structure of one JPEG stream, read byte by byte without a decoder, so that a
// test can see exactly what a decoder's data source will be handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"

// One marker segment: its marker byte (0xE0 for APP0 and so on), where its 0xFF stands in
// the stream, and its payload, the bytes after the two length bytes.
struct JpegSegment {
  std::uint8_t marker = 0;
  std::size_t offset = 0;
  Bytes payload;
};

struct JpegStructure {
  // Empty when the stream is one complete stream: SOI, segments, entropy-coded data, EOI
  // as its last two bytes. Otherwise what is wrong with it.
  std::string fault;
  // The segments between SOI and EOI, in stream order.
  std::vector<JpegSegment> segments;
  // Restart markers met in the entropy-coded data, as their number 0 to 7, in order.
  std::vector<int> restartMarkers;
  // Where the first scan's entropy-coded data starts, just past its scan header; 0 when the
  // walk met no scan header.
  std::size_t scanDataOffset = 0;

  static JpegStructure Parse(const Bytes& stream);

  // The segments with this marker, in stream order.
  std::vector<const JpegSegment*> Find(std::uint8_t marker) const;
  // Position of the first segment with this marker, or -1.
  int IndexOf(std::uint8_t marker) const;
};
