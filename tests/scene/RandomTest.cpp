#include <gtest/gtest.h>

#include <cmath>

#include "platform/Runtime.h"
#include "scene/Random.h"

TEST(RuntimeRandom, SeedOneGivesTheRunTimeSequence) {
  platform::SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(platform::NextRandom(), value);
}

TEST(RuntimeRandom, ReseedingRestartsTheSequence) {
  platform::SeedRandom(200);
  const int first = platform::NextRandom();
  const int second = platform::NextRandom();
  platform::SeedRandom(200);
  EXPECT_EQ(platform::NextRandom(), first);
  EXPECT_EQ(platform::NextRandom(), second);
}

TEST(RuntimeRandom, ValuesStayInRunTimeRange) {
  for (uint32_t seed = 0; seed < 256; ++seed) {
    platform::SeedRandom(seed);
    for (int i = 0; i < 64; ++i) {
      const int value = platform::NextRandom();
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 32767);
    }
  }
}

// The state after a known number of steps, computed independently.
TEST(RuntimeRandom, MatchesTheLinearCongruentialFormula) {
  uint64_t state = 77;
  platform::SeedRandom(77);
  for (int i = 0; i < 1000; ++i) {
    state = (state * 214013 + 2531011) & 0xFFFFFFFFu;
    ASSERT_EQ(platform::NextRandom(), static_cast<int>((state >> 16) & 0x7FFF)) << "step " << i;
  }
}

TEST(Random01, LargestValueStaysBelowOne) {
  // 32767 * (2^-15 + 2^-30) = 1 - 2^-30.
  EXPECT_EQ(32767 * double(3.0518509e-05f), 1.0 - std::ldexp(1.0, -30));
  EXPECT_EQ(double(3.0518509e-05f), std::ldexp(1.0, -15) + std::ldexp(1.0, -30));
}

// The seed whose first draw is the generator's largest value, 32767.
static uint32_t SeedOfLargestFirstDraw() {
  for (uint32_t seed = 0;; ++seed) {
    if ((((seed * 214013u + 2531011u) >> 16) & 0x7FFF) == 32767) return seed;
  }
}

TEST(RandomIndex, LargestDrawGivesTheLastIndexNeverTheBound) {
  const uint32_t seed = SeedOfLargestFirstDraw();
  for (int n : {2, 8, 15, 20}) {
    platform::SeedRandom(seed);
    EXPECT_EQ(RandomIndex(n), n - 1) << "n=" << n;
  }
  platform::SeedRandom(seed);
  EXPECT_LT(Random01(), 1.0);
}

TEST(RandomIndex, TruncatesTowardZero) {
  // For seed 1 the first value is 41: 41 * 2^-15 * 8 = 0.01 -> 0; the
  // second is 18467: 18467/32768 * 8 = 4.508 -> 4.
  platform::SeedRandom(1);
  EXPECT_EQ(RandomIndex(8), 0);
  EXPECT_EQ(RandomIndex(8), 4);
  EXPECT_EQ(RandomIndex(20), 3);   // 6334/32768*20 = 3.866
  EXPECT_EQ(RandomIndex(15), 12);  // 26500/32768*15 = 12.13
}
