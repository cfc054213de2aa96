#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/sprites/DrawSequence.h"
#include "tests/sprites/GlSceneFixture.h"

namespace {

// 1231 % 256 = 207: a seed that starts independent, and whose first drift
// cycle (at sprite 19's first respawn) changes the pattern, the size and the
// spin and turns synchronized.
constexpr int64_t kCalendar = 1231;
constexpr uint32_t kSeed = 207;

struct Expected {
  float y, z, birthTime, size, spin, alpha, angle;
  int tile;
};

struct LayerDraws {
  int pattern;
  float baseSize, baseSpin;
  bool synchronized;
  int sharedTile;
};

// The draws of one Respawn, in its order.
Expected Life(DrawSequence& draws, const LayerDraws& layer, bool randomTiles, double now, double phase) {
  Expected e;
  e.birthTime = static_cast<float>(now - phase * 16.0);
  draws.Skip(1);
  if (layer.synchronized) {
    e.spin = layer.baseSpin;
    e.size = static_cast<float>(layer.baseSize + 0.25);
    e.tile = layer.sharedTile;
  } else {
    e.spin = static_cast<float>(draws.Next01() * layer.baseSpin * 2.0);
    e.size = static_cast<float>(draws.Next01() * layer.baseSize + 0.25);
    e.tile = randomTiles ? draws.NextIndex(15) : layer.sharedTile;
  }
  draws.Skip(1);
  e.alpha = static_cast<float>((draws.Next01() + 1.0) * 0.5);
  e.y = static_cast<float>(draws.Next01() * -2.4);
  e.z = static_cast<float>(draws.Next01() * 2.0);
  e.angle = static_cast<float>(draws.Next01() * 360.0);
  return e;
}

void ExpectSprite(const Sprite& s, const Expected& e) {
  EXPECT_EQ(s.position.y, e.y);
  EXPECT_EQ(s.position.z, e.z);
  EXPECT_EQ(s.birthTime, e.birthTime);
  EXPECT_EQ(s.size, e.size);
  EXPECT_EQ(s.spin, e.spin);
  EXPECT_EQ(s.alpha, e.alpha);
  EXPECT_EQ(s.tile, e.tile);
}

using DeterminismTest = GlSceneFixture;

}  // namespace

TEST_F(DeterminismTest, SeedAndClockGiveTheStateOfTheGeneratorsSequence) {
  ASSERT_NO_FATAL_FAILURE(OpenScene(64, 64, kCalendar));
  const SpriteLayer& layer = *scene->layer;

  DrawSequence draws(kSeed);
  draws.Skip(1);
  LayerDraws start;
  start.pattern = draws.NextIndex(8);
  start.baseSize = static_cast<float>(draws.Next01() * 1.25 + 0.25);
  start.baseSpin = static_cast<float>(draws.Next01() * 360.0);
  draws.Skip(2);
  start.synchronized = draws.NextIndex(2) == 0;
  draws.Skip(1);  // Setup's shared tile, drawn again by LoadTextures
  start.sharedTile = draws.NextIndex(15);
  ASSERT_FALSE(start.synchronized) << "the seed no longer gives the case described above";

  Expected placed[kSpriteCount];
  for (int i = 0; i < kSpriteCount; ++i) {
    draws.Skip(2);
    placed[i] = Life(draws, start, false, 0.0, static_cast<float>(i * double(0.05263158f)));
  }

  EXPECT_EQ(scene->currentPatternIndex, start.pattern);
  EXPECT_EQ(layer.baseSize, start.baseSize);
  EXPECT_EQ(layer.baseSpin, start.baseSpin);
  EXPECT_EQ(layer.synchronized, start.synchronized);
  EXPECT_EQ(layer.sharedTile, start.sharedTile);
  for (int i : {0, 1, 19}) {
    SCOPED_TRACE(i);
    ExpectSprite(layer.sprites[i], placed[i]);
    EXPECT_EQ(layer.sprites[i].angle, placed[i].angle) << "provisional until the first update";
  }
  for (int i = 0; i < kSpriteCount; ++i) EXPECT_EQ(layer.sprites[i].tile, start.sharedTile) << i;

  // Sprite 19, placed at the very end of its life, is the only one to expire
  // before 0.8 s: it begins the first drift cycle and is reborn.
  for (int64_t ms = 0; ms <= 800; ms += 100) RenderAt(ms);

  const float firstRespawn = static_cast<float>(100 * double(0.001f));
  const double phase19 = (double(firstRespawn) + 16.0) * 0.0625 - 1.0;
  const CycleDraws cycle(draws);
  ASSERT_TRUE(cycle.patternChange && cycle.synchronized);
  LayerDraws drift = start;
  drift.synchronized = cycle.synchronized;
  drift.sharedTile = cycle.sharedTile;
  const Expected reborn = Life(draws, drift, true, firstRespawn, static_cast<float>(phase19));

  EXPECT_EQ(layer.respawnCount, 0);
  EXPECT_EQ(layer.respawnsPerCycle, cycle.length);
  EXPECT_EQ(layer.synchronized, cycle.synchronized);
  EXPECT_EQ(layer.sharedTile, cycle.sharedTile);
  EXPECT_EQ(layer.baseSize, start.baseSize) << "t = 0 at the cycle's start";
  EXPECT_EQ(scene->currentPatternIndex, cycle.patternIndex);
  ASSERT_TRUE(cycle.sizeChange);
  const double sizeTarget =
      start.baseSize < 0.875 ? 0.25 + cycle.sizeDraw * 0.625 + 0.625 : 0.25 + cycle.sizeDraw * 0.625;
  EXPECT_EQ(layer.sizeDelta, static_cast<float>(sizeTarget - start.baseSize));

  const double now = static_cast<float>(800 * double(0.001f));
  const double chord = scene->patterns[cycle.patternIndex].chordLength;
  const struct {
    int index;
    Expected life;
  } checks[] = {{0, placed[0]}, {1, placed[1]}, {19, reborn}};
  for (const auto& check : checks) {
    SCOPED_TRACE(check.index);
    const Sprite& s = layer.sprites[check.index];
    ExpectSprite(s, check.life);
    const float phase = static_cast<float>((now - check.life.birthTime) * 0.0625);
    EXPECT_EQ(s.phase, phase);
    EXPECT_EQ(s.position.x, static_cast<float>(chord * phase * 3.0 - chord));
    EXPECT_EQ(s.angle, static_cast<float>(double(check.life.spin) * phase));
  }
  EXPECT_EQ(platform::NextRandom(), draws.NextInt()) << "draws out of step";
}
