// The structure reader itself must catch the faults the stream tests look for; each case
// spoils a copy of the committed logo stream in one way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/assets/JpegStructure.h"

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

}  // namespace
