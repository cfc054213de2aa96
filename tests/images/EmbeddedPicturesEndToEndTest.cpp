// The program as built carries its pictures: a fresh start shows the photo
// sprites. Without the embedded streams it draws none of them and the screen
// stays black.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>

#include <cstdint>
#include <set>
#include <vector>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct ScreenStats {
  double litShare;     // pixels with a channel above the black background
  size_t colourCount;  // distinct RGB values
};

ScreenStats Measure(const std::vector<uint8_t>& rgb) {
  ScreenStats stats = {0, 0};
  std::set<uint32_t> colours;
  size_t lit = 0;
  for (size_t at = 0; at + 2 < rgb.size(); at += 3) {
    if (rgb[at] > 24 || rgb[at + 1] > 24 || rgb[at + 2] > 24) ++lit;
    colours.insert(uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2]);
  }
  stats.litShare = rgb.empty() ? 0 : double(lit) / double(rgb.size() / 3);
  stats.colourCount = colours.size();
  return stats;
}

TEST(EmbeddedPicturesEndToEnd, AFreshStartShowsThePhotoSprites) {
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = kWidth;
  options.height = kHeight;
  ASSERT_TRUE(program.Start(options));
  ASSERT_NE(program.WaitForWindow(kProgramWindowTimeoutMs), None);
  // Within a few frames the sprites cover a good part of the screen in
  // thousands of colours; a program without its pictures shows one colour.
  ScreenStats stats = {0, 0};
  WaitUntil(30000, [&] {
    stats = Measure(ScreenRgb(program.display(), kWidth, kHeight));
    return stats.litShare >= 0.05 && stats.colourCount >= 1000;
  });
  EXPECT_GE(stats.litShare, 0.05);
  EXPECT_GE(stats.colourCount, 1000u);
  program.PressKey(XK_Escape);
  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs));
}

}  // namespace
