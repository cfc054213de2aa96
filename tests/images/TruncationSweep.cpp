#include "tests/images/TruncationSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "images/TextureLoaders.h"
#include "tests/support/JpegStructure.h"

std::vector<size_t> CutOffsets(const Bytes& stream) {
  const JpegStructure layout = JpegStructure::Parse(stream);
  // The start-of-image marker and every segment up to the first scan's data.
  std::vector<size_t> markers = {0};
  for (const JpegSegment& segment : layout.segments) {
    if (segment.offset < layout.scanDataOffset) markers.push_back(segment.offset);
  }
  std::set<size_t> cuts;
  for (size_t marker : markers) {
    for (size_t k = 0; k < 6; ++k) cuts.insert(marker + k);
  }
  for (size_t k = 0; k < 6; ++k) cuts.insert(layout.scanDataOffset - 3 + k);
  const size_t scanLength = stream.size() - layout.scanDataOffset;
  for (size_t k = 1; k < 24; ++k) cuts.insert(layout.scanDataOffset + scanLength * k / 24);
  cuts.insert(stream.size() - 2);  // all but the end-of-image marker
  cuts.insert(stream.size() - 1);
  return std::vector<size_t>(cuts.begin(), cuts.upper_bound(stream.size() - 1));
}

void SweepCuts(const Bytes& color, const Bytes& mask, CutStream which) {
  const Bytes& whole = which == CutStream::kMask ? mask : color;
  const size_t scanData = JpegStructure::Parse(whole).scanDataOffset;
  ASSERT_GT(scanData, 0u);
  // The scan header ends with three bytes of progression parameters that a
  // sequential stream only warns about; a cut among them still decodes.
  const size_t firstLoadingCut = scanData - 3;
  for (size_t cut : CutOffsets(whole)) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    TestResources resources;
    const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    resources.Add("COLOR", which == CutStream::kMask ? color : part);
    resources.Add("MASK", which == CutStream::kMask ? part : mask);
    TextureImage image = {};
    testing::internal::CaptureStderr();  // the library's warnings and errors
    const bool loaded = which == CutStream::kSingle ? LoadAlphaImage(image, "COLOR")
                                                    : LoadColorWithMask(image, "COLOR", "MASK");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, cut >= firstLoadingCut);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.glName != 0, loaded);
  }
}
