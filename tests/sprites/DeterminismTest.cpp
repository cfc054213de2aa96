/*
 * Replays the random sequence of one seed beside a real scene and demands exactly equal state from
 * both. DrawSequence supplies the expected numbers in the order in which the scene takes them: the
 * layer's own values, the initial sprites, then the first drift cycle and the sprite whose expiry
 * begins it. A drawn value depends on its position in the sequence, so the statements that draw
 * can't be reordered, and the skips stand for draws whose values are not checked.
 */
#include <gtest/gtest.h>

#include <vector>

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

struct LayerDraws {
  int pattern;
  float baseSize, baseSpin;
  bool synchronized;
  int sharedTile;
};

// A sprite's life: what its Respawn draws, and its birth.
struct Expected {
  RespawnDraws draws;
  float birthTime;
};

// Takes the sprite's numbers from draws, so calls must follow the order of the respawns. A life
// lasts 16 s: phase 0.5 at 0 s puts the birth at -8 s.
Expected Life(DrawSequence& draws, const LayerDraws& layer, bool randomTiles, double now, double phase) {
  return {
      RespawnDraws(draws, layer.synchronized, randomTiles, layer.baseSize, layer.baseSpin, layer.sharedTile),
      static_cast<float>(now - phase * 16.0)};
}

// Angle, phase and x are left out because they change with the clock after a respawn.
void ExpectSprite(const Sprite& s, const Expected& e) {
  EXPECT_EQ(s.position.y, e.draws.y);
  EXPECT_EQ(s.position.z, e.draws.z);
  EXPECT_EQ(s.birthTime, e.birthTime);
  EXPECT_EQ(s.size, e.draws.size);
  EXPECT_EQ(s.spin, e.draws.spin);
  EXPECT_EQ(s.alpha, e.draws.alpha);
  EXPECT_EQ(s.tile, e.draws.tile);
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

  std::vector<Expected> placed;
  for (int i = 0; i < kSpriteCount; ++i) {
    draws.Skip(2);
    // The initial sprites are spread evenly over a life: sprite 1 is born at about -0.84 s, sprite
    // 19 at -16 s.
    placed.push_back(Life(draws, start, false, 0.0, static_cast<float>(i * double(0.05263158f))));
  }

  EXPECT_EQ(scene->currentPatternIndex, start.pattern);
  EXPECT_EQ(layer.baseSize, start.baseSize);
  EXPECT_EQ(layer.baseSpin, start.baseSpin);
  EXPECT_EQ(layer.synchronized, start.synchronized);
  EXPECT_EQ(layer.sharedTile, start.sharedTile);
  for (int i : {0, 1, 19}) {
    SCOPED_TRACE(i);
    ExpectSprite(layer.sprites[i], placed[i]);
    EXPECT_EQ(layer.sprites[i].angle, placed[i].draws.angle) << "provisional until the first update";
  }
  for (int i = 0; i < kSpriteCount; ++i) EXPECT_EQ(layer.sprites[i].tile, start.sharedTile) << i;

  // Sprite 19, placed at the very end of its life, is the only one to expire
  // before 0.8 s: it begins the first drift cycle and is reborn.
  for (int64_t ms = 0; ms <= 800; ms += 100) RenderAt(ms);

  // At 100 ms sprite 19 has phase 16.1 / 16 = 1.00625; the excess of 0.00625 carries into its new
  // life, whose birth is thus put at about 0 s. Sprite 18 would expire only at about 0.84 s.
  const float firstRespawn = static_cast<float>(100 * double(0.001f));
  const double phase19 = (double(firstRespawn) + 16.0) * 0.0625 - 1.0;
  // The cycle's draws come before the reborn sprite's own, which already use the new mode and
  // tile.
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
  // A size below 0.875 heads for the band from 0.875 to 1.5, any other for the band from 0.25 to
  // 0.875.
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
    EXPECT_EQ(s.angle, static_cast<float>(double(check.life.draws.spin) * phase));
  }
  // Comparing one more number shows whether the scene made more or fewer draws than were replayed.
  EXPECT_EQ(platform::NextRandom(), draws.NextInt()) << "draws out of step";
}
