#include <gtest/gtest.h>

#include "bench/SizeArgument.h"

// The benchmarks' WIDTHxHEIGHT: a seed or a count given where a size may stand is not a size.
TEST(SizeArgument, TakesOnlyWidthXHeight) {
  const struct {
    const char* text;
    bool size;
    int width, height;
  } cases[] = {
      {"1920x1080", true, 1920, 1080},
      {"321x241", true, 321, 241},
      {"1x1", true, 1, 1},
      {"99999x99999", true, 99999, 99999},
      {"52", false, 0, 0},  // a seed: once read as a 52-pixel width
      {"1000", false, 0, 0},
      {"52x", false, 0, 0},
      {"x1080", false, 0, 0},
      {"1920x1080x", false, 0, 0},
      {"1920x1080 ", false, 0, 0},
      {"1920X1080", false, 0, 0},
      {"0x1080", false, 0, 0},
      {"1920x0", false, 0, 0},
      {"-1920x1080", false, 0, 0},
      {"1920x-1080", false, 0, 0},
      {"+1920x1080", false, 0, 0},
      {"100000x1080", false, 0, 0},  // beyond any screen, and beyond int arithmetic soon after
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    int width = -1, height = -1;
    EXPECT_EQ(ParseSizeArgument(c.text, &width, &height), c.size) << '"' << c.text << '"';
    EXPECT_EQ(width, c.size ? c.width : -1)
        << '"' << c.text << '"' << " leaves the width alone unless a size";
    EXPECT_EQ(height, c.size ? c.height : -1) << '"' << c.text << '"';
  }
}
