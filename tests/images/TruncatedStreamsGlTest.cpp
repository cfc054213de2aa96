// Test streams cut off inside their headers and inside their scans.
#include "tests/images/GlImageFixture.h"
#include "tests/images/TruncationSweep.h"

namespace {

using TruncatedStreamsTest = GlImageFixture;

TEST_F(TruncatedStreamsTest, ColourStreamCutAnywhere) {
  SweepCuts(ReadTestStream("colour_420.jpg"), ReadTestStream("mask.jpg"), CutStream::kColor);
  SweepCuts(ReadTestStream("colour_restart.jpg"), ReadTestStream("mask.jpg"), CutStream::kColor);
}

TEST_F(TruncatedStreamsTest, MaskCutAnywhere) {
  // Here the cuts fall on the second argument, while the colour stream stays whole.
  SweepCuts(ReadTestStream("colour_420.jpg"), ReadTestStream("mask_restart.jpg"), CutStream::kMask);
}

TEST_F(TruncatedStreamsTest, SingleStreamCutAnywhere) {
  // Cuts fall on the first argument unless the kind is kMask, and kSingle loads that stream alone
  // through LoadAlphaImage, so the mask can stay empty.
  SweepCuts(ReadTestStream("mask_restart.jpg"), {}, CutStream::kSingle);
}

}  // namespace
