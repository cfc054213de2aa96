#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sprites/SpriteLayer.h"
#include "tests/sprites/GlSceneFixture.h"
#include "tests/sprites/PngFile.h"

// Reference frames of the shipped pictures: a fixed seed and fixed clock
// readings on llvmpipe, which renders bit-identically. ZINTARA_UPDATE_GOLDEN=1
// writes the frames of this build as the new references.

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kTolerance = 2;  // blending may round differently elsewhere
constexpr int64_t kCalendar = 1001;
// The pixels in a thousand that may differ by more than the tolerance. None
// on llvmpipe, here or under Wine. The browser's rasteriser (WebGL through
// SwiftShader) filters textures with its own rounding and, clipping by
// fragment, gives a few pixels on the copies' boundaries to the other copy.
#ifndef ZINTARA_GOLDEN_DIFFERING_PER_MILLE
#define ZINTARA_GOLDEN_DIFFERING_PER_MILLE 0
#endif
constexpr int kDifferingPerMille = ZINTARA_GOLDEN_DIFFERING_PER_MILLE;

// The seed's own pattern, as the program draws it: the page's tests compare
// the page's frame at the same calendar and clock with this one.
constexpr int kSeedsPattern = -1;

struct GoldenCase {
  // Serves as file name and as test name, so it may hold only letters, digits and underscores.
  const char* name;
  int pattern;
  uint32_t options;
};

const GoldenCase kGoldenCases[] = {
    {"wedges10_mirrored", 0, kRenderMirrored},
    {"wedges10_unmirrored", 0, 0},
    {"wedges24_mirrored", 7, kRenderMirrored},
    {"wedges24_unmirrored", 7, 0},
    {"program_frame", kSeedsPattern, kRenderMirrored},
};

// GoogleTest finds this by argument type and prints the name instead of raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

bool Updating() {
  const char* value = std::getenv("ZINTARA_UPDATE_GOLDEN");
  return value && std::strcmp(value, "1") == 0;
}

// Pixels with a channel further than the tolerance from the reference.
int DifferingPixels(const Frame& actual, const Frame& golden, int* worst) {
  int differing = 0;
  *worst = 0;
  // Both frames must have the same size, since golden is indexed by the actual frame's length.
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int pixelWorst = 0;
    // The fourth channel, alpha, is not compared.
    for (int c = 0; c < 3; ++c)
      pixelWorst = std::max(pixelWorst, std::abs(actual.rgba[i + c] - golden.rgba[i + c]));
    // A difference of 2 passes and 3 counts; worst also records differences within the tolerance.
    if (pixelWorst > kTolerance) ++differing;
    *worst = std::max(*worst, pixelWorst);
  }
  return differing;
}

class GoldenFrameTest : public GlSceneFixture, public testing::WithParamInterface<GoldenCase> {};

}  // namespace

TEST_P(GoldenFrameTest, FixedSeedAndClockGiveTheReferenceFrame) {
  const GoldenCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenScene(kWidth, kHeight, kCalendar));
  ASSERT_NE(scene->layer->textures->atlas.glName, 0u) << "the shipped atlas did not load";
  ASSERT_NE(scene->layer->textures->logo.glName, 0u) << "the shipped logo did not load";
  const int pattern = c.pattern == kSeedsPattern ? scene->currentPatternIndex : c.pattern;
  scene->SelectPattern(pattern, false);
  // Four seconds: five sprites reborn, the first drift cycle under way.
  for (int64_t ms = 0; ms <= 4000; ms += 250) RenderAt(ms, c.options);
  ASSERT_EQ(scene->currentPatternIndex, pattern) << "the seed's drift changed the pattern";
  const Frame actual = ReadFrame();

  const std::string path = std::string(ZINTARA_GOLDEN_DIR) + "/" + c.name + ".png";
  if (Updating()) {
    ASSERT_TRUE(WritePng(path, actual)) << path;
    return;
  }
  Frame golden;
  ASSERT_TRUE(ReadPng(path, &golden)) << path << " is missing; ZINTARA_UPDATE_GOLDEN=1 makes it";
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);
  int worst = 0;
  const int differing = DifferingPixels(actual, golden, &worst);
  const int allowed = kWidth * kHeight * kDifferingPerMille / 1000;
  if (differing > allowed) WritePng(std::string(c.name) + ".actual.png", actual);
  EXPECT_LE(differing, allowed) << "largest difference " << worst << "; this frame is in " << c.name
                                << ".actual.png";
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrameTest, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           return std::string(info.param.name);
                         });
