// The three committed JPEG streams have exactly the forms that the loaders and their data
// source are written for: one complete baseline JFIF stream each, of the stated size,
// components, sampling, tables and, for the logo, restart interval and metadata segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/JpegStructure.h"

namespace {

// Each row of the table of forms drives one run of every StreamFormTest case. The fixture reads
// the row's file and parses it into segments, then each case compares one aspect of those
// segments, or of the raw bytes, with the row. The parse must succeed first, because the cases
// read payload bytes at fixed offsets. The colour stream's table counts are checked apart, by a
// test that parses that file itself and walks the tables packed inside each segment.
constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kBaselineFrame = 0xC0;
constexpr std::uint8_t kQuantTables = 0xDB;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::uint8_t kRestartInterval = 0xDD;
constexpr std::uint8_t kStartOfScan = 0xDA;

struct Sampling {
  int horizontal;
  int vertical;
};

struct AppSegment {
  std::uint8_t marker;
  std::size_t payloadLength;
  std::string identifier;  // the text the payload starts with, up to its first NUL

  // Lets a whole list of segments be compared at once with EXPECT_EQ.
  bool operator==(const AppSegment& other) const {
    return marker == other.marker && payloadLength == other.payloadLength && identifier == other.identifier;
  }
};

void PrintTo(const AppSegment& segment, std::ostream* out) {
  *out << "APP" << (segment.marker - kApp0) << " of " << segment.payloadLength << " bytes starting \""
       << segment.identifier << "\"";
}

struct StreamForm {
  const char* file;
  int width;
  int height;
  std::vector<Sampling> components;
  // The application segments after the JFIF header, in stream order.
  std::vector<AppSegment> appSegments;
  int restartInterval;  // 0: none
};

void PrintTo(const StreamForm& form, std::ostream* out) { *out << form.file; }

// Payload lengths leave out the segment's two length bytes, so 1567 here is a length field of 1569
// in the file.
const StreamForm kForms[] = {
    {"atlas_rgb.jpg", 1024, 1024, {{2, 2}, {1, 1}, {1, 1}}, {}, 0},
    {"atlas_mask.jpg", 1024, 1024, {{1, 1}}, {}, 0},
    {"logo_mask.jpg",
     512,
     32,
     {{1, 1}},
     {{0xE1, 1567, "Exif"},
      {0xED, 2610, "Photoshop 3.0"},
      {0xE1, 4678, "http://ns.adobe.com/xap/1.0/"},
      {0xEE, 12, "Adobe"}},
     64},
};

// JPEG numbers are big-endian: 0x04 0x00 reads as 1024.
int Word(const Bytes& bytes, std::size_t at) { return (bytes.at(at) << 8) | bytes.at(at + 1); }

// The frame markers share the range 0xC0 to 0xCF with three that start no frame. Progressive and
// other non-baseline frames count here too, so that they are noticed.
bool IsFrameMarker(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != kHuffmanTables && marker != 0xC8 && marker != 0xCC;
}

// Tables in all segments of one kind; each table's length follows from its own header.
int CountTables(const JpegStructure& jpeg, std::uint8_t marker,
                const std::function<std::size_t(const Bytes&, std::size_t)>& tableLength) {
  int count = 0;
  for (const JpegSegment* segment : jpeg.Find(marker)) {
    // One segment may pack several tables, so counting segments could fall short. The length
    // function must never return 0, or this loop would not end.
    for (std::size_t at = 0; at < segment->payload.size(); at += tableLength(segment->payload, at)) ++count;
  }
  return count;
}

// One header byte, then 64 values. A non-zero high nibble means two bytes per value. Two 8-bit
// tables in a 130-byte payload start at 0 and 65.
std::size_t QuantTableLength(const Bytes& payload, std::size_t at) {
  return 1 + ((payload.at(at) >> 4) ? 128 : 64);
}

// A class and id byte, then sixteen counts of codes by length, then one byte per symbol: counts
// adding up to 12 make a table of 29 bytes.
std::size_t HuffmanTableLength(const Bytes& payload, std::size_t at) {
  std::size_t symbols = 0;
  for (int i = 1; i <= 16; ++i) symbols += payload.at(at + i);
  return 17 + symbols;
}

class StreamFormTest : public testing::TestWithParam<StreamForm> {
 protected:
  void SetUp() override {
    bytes_ = ReadFileBytes(ResourcePath(GetParam().file));
    ASSERT_FALSE(bytes_.empty()) << "cannot read " << ResourcePath(GetParam().file);
    jpeg_ = JpegStructure::Parse(bytes_);
    // A fatal failure in SetUp keeps the test body from running on a stream that did not parse.
    ASSERT_EQ(jpeg_.fault, "");
  }

  const JpegSegment& Frame() const { return *jpeg_.Find(kBaselineFrame).at(0); }

  Bytes bytes_;
  JpegStructure jpeg_;
};

TEST_P(StreamFormTest, EndsWithItsEndOfImageMarkerAndNothingAfter) {
  // Keeps the subtractions below from wrapping round on a very short stream.
  ASSERT_GE(bytes_.size(), 4u);
  EXPECT_EQ(bytes_[bytes_.size() - 2], 0xFF);
  EXPECT_EQ(bytes_[bytes_.size() - 1], 0xD9);
}

TEST_P(StreamFormTest, OpensWithAJfifHeaderOfStandardLength) {
  ASSERT_FALSE(jpeg_.segments.empty());
  const JpegSegment& first = jpeg_.segments.front();
  EXPECT_EQ(first.marker, kApp0);
  // Fourteen bytes is a header without a thumbnail; the check also makes the five-byte comparison
  // below, NUL included, stay inside the payload.
  ASSERT_EQ(first.payload.size(), 14u);
  EXPECT_EQ(std::memcmp(first.payload.data(), "JFIF", 5), 0);
}

TEST_P(StreamFormTest, CarriesExactlyItsApplicationSegmentsInOrderAheadOfTheFrame) {
  std::vector<AppSegment> found;
  const int frame = jpeg_.IndexOf(kBaselineFrame);
  // Starts at 1 because the JFIF header is itself an APP0 segment and has its own test.
  for (std::size_t i = 1; i < jpeg_.segments.size(); ++i) {
    const JpegSegment& segment = jpeg_.segments[i];
    if (segment.marker < 0xE0 || segment.marker > 0xEF) continue;
    EXPECT_LT(static_cast<int>(i), frame) << "APP" << (segment.marker - kApp0) << " after the frame header";
    // Without a NUL the whole payload becomes the identifier, which then fails the comparison.
    const auto nul = std::find(segment.payload.begin(), segment.payload.end(), 0);
    found.push_back({segment.marker, segment.payload.size(), std::string(segment.payload.begin(), nul)});
  }
  EXPECT_EQ(found, GetParam().appSegments);
}

TEST_P(StreamFormTest, HasOneBaselineFrameOfItsSizeComponentsAndSampling) {
  int frames = 0;
  for (const JpegSegment& segment : jpeg_.segments) frames += IsFrameMarker(segment.marker);
  ASSERT_EQ(frames, 1);
  ASSERT_EQ(jpeg_.Find(kBaselineFrame).size(), 1u) << "the one frame is not baseline";
  const Bytes& frame = Frame().payload;
  EXPECT_EQ(frame.at(0), 8) << "sample precision";
  EXPECT_EQ(Word(frame, 1), GetParam().height);
  EXPECT_EQ(Word(frame, 3), GetParam().width);
  const std::vector<Sampling>& expected = GetParam().components;
  ASSERT_EQ(frame.at(5), expected.size());
  for (std::size_t c = 0; c < expected.size(); ++c) {
    // Three bytes per component follow the six fixed ones: id, sampling factors, table number.
    // Component 0 has its factors at 7, where 0x22 means 2 by 2.
    const std::uint8_t factors = frame.at(6 + 3 * c + 1);
    EXPECT_EQ(factors >> 4, expected[c].horizontal) << "component " << c;
    EXPECT_EQ(factors & 15, expected[c].vertical) << "component " << c;
  }
}

TEST_P(StreamFormTest, IsOneSequentialScanOverEveryComponent) {
  const std::vector<const JpegSegment*> scans = jpeg_.Find(kStartOfScan);
  ASSERT_EQ(scans.size(), 1u);
  const Bytes& scan = scans[0]->payload;
  const std::size_t components = GetParam().components.size();
  ASSERT_EQ(scan.at(0), components) << "an interleaved scan holds every component";
  // The count byte and two bytes per component come first, so with three components the spectral
  // range starts at 7. A range of 0 to 63 covers all coefficients in one pass.
  const std::size_t spectral = 1 + 2 * components;
  EXPECT_EQ(scan.at(spectral), 0);
  EXPECT_EQ(scan.at(spectral + 1), 63);
  EXPECT_EQ(scan.at(spectral + 2), 0) << "successive approximation";
}

TEST_P(StreamFormTest, RestartsAtItsIntervalWithMarkersInSequence) {
  const std::vector<const JpegSegment*> intervals = jpeg_.Find(kRestartInterval);
  if (GetParam().restartInterval == 0) {
    // An interval of 0 turns restarts off, so such a segment is as good as none.
    EXPECT_TRUE(intervals.empty() || Word(intervals[0]->payload, 0) == 0);
    EXPECT_TRUE(jpeg_.restartMarkers.empty());
    return;
  }
  ASSERT_EQ(intervals.size(), 1u);
  EXPECT_LT(jpeg_.IndexOf(kRestartInterval), jpeg_.IndexOf(kStartOfScan));
  EXPECT_EQ(Word(intervals[0]->payload, 0), GetParam().restartInterval);
  // MCUs of the largest sampling factors; a restart marker between each two intervals.
  int maxH = 1, maxV = 1;
  for (const Sampling& s : GetParam().components) {
    maxH = std::max(maxH, s.horizontal);
    maxV = std::max(maxV, s.vertical);
  }
  // Both divisions round up, as a partly covered MCU is still coded. The logo has 64 by 4, so 256.
  const int mcus =
      ((GetParam().width + 8 * maxH - 1) / (8 * maxH)) * ((GetParam().height + 8 * maxV - 1) / (8 * maxV));
  // No marker follows the last interval, hence the minus one: 255 / 64 gives 3 for the logo,
  // numbered 0, 1 and 2.
  const int expectedMarkers = (mcus - 1) / GetParam().restartInterval;
  ASSERT_EQ(static_cast<int>(jpeg_.restartMarkers.size()), expectedMarkers);
  for (int i = 0; i < expectedMarkers; ++i) EXPECT_EQ(jpeg_.restartMarkers[i], i % 8);
}

INSTANTIATE_TEST_SUITE_P(CommittedStreams, StreamFormTest, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<StreamForm>& info) {
                           std::string name = info.param.file;
                           // Test names may not contain a dot, so "atlas_rgb.jpg" becomes
                           // "atlas_rgb".
                           return name.substr(0, name.find('.'));
                         });

// The data source must cope with the colour stream's full set: a luminance and a chroma
// table of each kind.
TEST(ColourAtlasStream, HasTwoQuantisationAndFourHuffmanTables) {
  const JpegStructure jpeg = JpegStructure::Parse(ReadFileBytes(ResourcePath("atlas_rgb.jpg")));
  ASSERT_EQ(jpeg.fault, "");
  EXPECT_EQ(CountTables(jpeg, kQuantTables, QuantTableLength), 2);
  // Four, because luminance and chroma each have a DC and an AC table.
  EXPECT_EQ(CountTables(jpeg, kHuffmanTables, HuffmanTableLength), 4);
}

}  // namespace
