/*
 * Splits a JPEG stream into its marker segments without decoding any picture data. Parse walks
 * from marker to marker by the segment lengths and, after each scan header, lets SkipEntropyData
 * find the next real marker. The first problem ends the walk with a message in fault, while the
 * segments gathered so far remain. Find and IndexOf then search the result.
 */
#include "tests/support/JpegStructure.h"

namespace {

constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool IsRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Walks the entropy-coded data that follows a scan header, from position i, collecting
// restart markers; returns the position of the marker that ends the data, or the stream's
// size when no marker does.
std::size_t SkipEntropyData(const Bytes& stream, std::size_t i, std::vector<int>& restarts) {
  // A marker needs two bytes, so a lone 0xFF at the very end counts as no marker, and Parse then
  // reports the missing end of image.
  while (i + 1 < stream.size()) {
    if (stream[i] != 0xFF) {
      ++i;
      continue;
    }
    const std::uint8_t next = stream[i + 1];
    if (next == 0x00) {
      i += 2;  // a stuffed 0xFF data byte
    } else if (IsRestart(next)) {
      restarts.push_back(next - 0xD0);
      i += 2;
    } else if (next == 0xFF) {
      ++i;  // fill byte before a marker
    } else {
      return i;
    }
  }
  return stream.size();
}

}  // namespace

JpegStructure JpegStructure::Parse(const Bytes& stream) {
  JpegStructure result;
  if (stream.size() < 2 || stream[0] != 0xFF || stream[1] != kStartOfImage) {
    result.fault = "does not start with a start-of-image marker";
    return result;
  }
  std::size_t i = 2;
  for (;;) {
    if (i + 1 >= stream.size()) {
      result.fault = "ends without an end-of-image marker";
      return result;
    }
    if (stream[i] != 0xFF) {
      result.fault = "no marker at byte " + std::to_string(i);
      return result;
    }
    const std::uint8_t marker = stream[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == kEndOfImage) {
      if (i + 2 != stream.size()) result.fault = "has bytes after its end-of-image marker";
      return result;
    }
    // These markers carry no length, so reading one would misinterpret the bytes after them.
    // Restart markers inside scan data never get here, as SkipEntropyData consumes them.
    if (marker == kStartOfImage || marker == 0x01 || IsRestart(marker)) {
      result.fault = "stray marker without a segment at byte " + std::to_string(i);
      return result;
    }
    if (i + 3 >= stream.size()) {
      result.fault = "ends inside a segment's length";
      return result;
    }
    const std::size_t length = (std::size_t{stream[i + 2]} << 8) | stream[i + 3];
    // The length counts its own two bytes but not the marker. With i = 2 and length 16, the
    // payload is the 14 bytes from 6 to 19 and the next marker is due at 20.
    if (length < 2 || i + 2 + length > stream.size()) {
      result.fault = "segment at byte " + std::to_string(i) + " runs past the end";
      return result;
    }
    const auto payloadStart = stream.begin() + static_cast<std::ptrdiff_t>(i + 4);
    result.segments.push_back(
        {marker, i, Bytes(payloadStart, payloadStart + static_cast<std::ptrdiff_t>(length - 2))});
    i += 2 + length;
    if (marker == kStartOfScan) {
      // A stream may hold several scans; the first offset is kept. Zero can mean unset because a
      // scan's data always starts after the opening marker.
      if (result.scanDataOffset == 0) result.scanDataOffset = i;
      i = SkipEntropyData(stream, i, result.restartMarkers);
    }
  }
}

// The pointers refer into segments, so they hold only while this structure lives and that vector
// is unchanged.
std::vector<const JpegSegment*> JpegStructure::Find(std::uint8_t marker) const {
  std::vector<const JpegSegment*> found;
  for (const JpegSegment& segment : segments)
    if (segment.marker == marker) found.push_back(&segment);
  return found;
}

int JpegStructure::IndexOf(std::uint8_t marker) const {
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].marker == marker) return static_cast<int>(i);
  return -1;
}
