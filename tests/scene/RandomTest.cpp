#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "scene/Random.h"

// The Windows run-time's rand() after srand(1), as its documentation and
// every program built with it give it.
TEST(RuntimeRandom, SeedOneGivesTheRunTimeSequence) {
  platform::SeedRandom(1);
  const int expected[] = {41,   18467, 6334,  26500, 19169, 15724, 11478, 29358, 26962, 24464,
                          5705, 28145, 23281, 16827, 9961,  491,   2995,  11942, 4827,  5436};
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

// Fifteen bits: over a million draws every value lies in 0..32767 and both
// ends come up.
TEST(RuntimeRandom, ValuesCoverExactlyFifteenBits) {
  platform::SeedRandom(1);
  int lowest = 32767, highest = 0;
  for (int i = 0; i < (1 << 20); ++i) {
    const int value = platform::NextRandom();
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
}

// The first seed whose first draw is the generator's largest value, 32767;
// every 2^16th seed or so is one. 0 when none comes up.
static uint32_t SeedOfLargestFirstDraw() {
  for (uint32_t seed = 1; seed < (1u << 24); ++seed) {
    platform::SeedRandom(seed);
    if (platform::NextRandom() == 32767) return seed;
  }
  return 0;
}

TEST(Random01, LargestDrawGivesOneLessTwoToTheMinusThirty) {
  const uint32_t seed = SeedOfLargestFirstDraw();
  ASSERT_NE(seed, 0u) << "no seed's first draw is 32767";
  platform::SeedRandom(seed);
  EXPECT_EQ(Random01(), 1.0 - std::ldexp(1.0, -30));
  // Seed 1's first draw, 41, in steps of 2^-15 + 2^-30.
  platform::SeedRandom(1);
  EXPECT_EQ(Random01(), 41 * (std::ldexp(1.0, -15) + std::ldexp(1.0, -30)));
}

TEST(RandomIndex, LargestDrawGivesTheLastIndexNeverTheBound) {
  const uint32_t seed = SeedOfLargestFirstDraw();
  ASSERT_NE(seed, 0u) << "no seed's first draw is 32767";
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
