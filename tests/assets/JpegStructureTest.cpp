// The structure reader itself must catch the faults the stream tests look for; each case
// spoils a copy of the committed logo stream in one way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/JpegStructure.h"

namespace {

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* fault;  // part of the expected fault; empty for a sound stream
};

const Damage kDamages[] = {
    {"Untouched", [](Bytes&) {}, ""},
    {"ByteAfterEndOfImage", [](Bytes& b) { b.push_back(0); }, "bytes after its end-of-image"},
    {"SecondStreamAppended", [](Bytes& b) { b.insert(b.end(), b.begin(), b.end()); },
     "bytes after its end-of-image"},
    {"CutInsideTheScan", [](Bytes& b) { b.resize(b.size() - 100); }, "without an end-of-image"},
    {"EndOfImageRemoved", [](Bytes& b) { b.resize(b.size() - 2); }, "without an end-of-image"},
    {"NotStartingWithStartOfImage", [](Bytes& b) { b[1] = 0xD9; }, "does not start"},
    {"SegmentLongerThanTheStream", [](Bytes& b) { b.resize(1000); }, "runs past the end"},
};

class JpegStructureTest : public testing::TestWithParam<Damage> {};

TEST_P(JpegStructureTest, ReportsWhatIsWrongWithTheStream) {
  Bytes stream = ReadFileBytes(ResourcePath("logo_mask.jpg"));
  ASSERT_GT(stream.size(), 1000u);
  GetParam().apply(stream);
  const JpegStructure jpeg = JpegStructure::Parse(stream);
  if (*GetParam().fault == '\0') {
    EXPECT_EQ(jpeg.fault, "");
  } else {
    EXPECT_NE(jpeg.fault.find(GetParam().fault), std::string::npos) << "fault: \"" << jpeg.fault << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(LogoStream, JpegStructureTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

// The truncation sweeps cut streams at these offsets, so they must be exact.
TEST(JpegStructureLayout, RecordsWhereEachSegmentAndTheScanDataStart) {
  const Bytes stream = {0xFF, 0xD8,                          // start of image
                        0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB,  // APP0 at 2
                        0xFF, 0xFF, 0xDB, 0x00, 0x03, 0x01,  // a fill byte, then DQT at 9
                        0xFF, 0xDA, 0x00, 0x03, 0xCC,        // scan header at 14
                        0x11, 0xFF, 0x00, 0xFF, 0xD3, 0x22,  // entropy-coded data from 19, restart 3
                        0xFF, 0xDA, 0x00, 0x03, 0xDD, 0x33,  // a second scan at 25
                        0xFF, 0xD9};                         // end of image
  const JpegStructure jpeg = JpegStructure::Parse(stream);
  ASSERT_EQ(jpeg.fault, "");
  ASSERT_EQ(jpeg.segments.size(), 4u);
  const std::size_t offsets[] = {2, 9, 14, 25};
  const std::uint8_t markers[] = {0xE0, 0xDB, 0xDA, 0xDA};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(jpeg.segments[i].offset, offsets[i]) << "segment " << i;
    EXPECT_EQ(jpeg.segments[i].marker, markers[i]) << "segment " << i;
  }
  EXPECT_EQ(jpeg.scanDataOffset, 19u);
  EXPECT_EQ(jpeg.restartMarkers, std::vector<int>{3});
  EXPECT_EQ(jpeg.segments[0].payload, (Bytes{0xAA, 0xBB}));
}

}  // namespace
