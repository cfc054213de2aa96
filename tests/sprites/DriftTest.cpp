/*
 * Checks how a layer's base size and spin drift from respawn to respawn, without rendering.
 * AdvanceDrift counts respawns: the call that begins a cycle draws its length and targets and
 * leaves the values at their start, and later calls move them evenly until the count equals the
 * length. Tests set the state with SetDrift, seed the generator and predict or select its draws
 * with CycleDraws; Scatter and Update are checked for how they use that state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "tests/sprites/DrawSequence.h"
#include "tests/sprites/LayerFixture.h"

namespace {

using DriftTest = LayerFixture;

// Every value of the drift state, to compare before and after.
auto DriftValues(const SpriteLayer& layer) {
  return std::make_tuple(layer.respawnCount, layer.respawnsPerCycle, layer.baseSize, layer.baseSpin,
                         layer.synchronized, layer.startSize, layer.startSpin, layer.sizeDelta,
                         layer.spinDelta, layer.sharedTile);
}

// Uses up the numbers it tests, so a caller must seed anew before drawing from the same seed.
bool BothChangeWithoutPattern(DrawSequence& draws) {
  const CycleDraws cycle(draws);
  return cycle.sizeChange && cycle.spinChange && !cycle.patternChange;
}

}  // namespace

TEST_F(DriftTest, FirstAdvanceDriftBeginsACycle) {
  for (uint32_t seed : {0u, 1u, 99u, 255u, 123456u}) {
    SCOPED_TRACE(seed);
    // The old layer goes first because scene.layer owns it; the new one is created after seeding
    // so that its five draws open the sequence.
    delete scene.layer;
    platform::SeedRandom(seed);
    scene.layer = layer = SpriteLayer::Create(&scene);
    ASSERT_EQ(layer->respawnsPerCycle, 0);
    const float size = layer->baseSize;
    const float spin = layer->baseSpin;

    DrawSequence draws(seed);
    draws.Skip(5);  // the layer's creation
    const CycleDraws cycle(draws);
    layer->AdvanceDrift();

    EXPECT_EQ(layer->respawnCount, 0);
    EXPECT_EQ(layer->respawnsPerCycle, cycle.length);
    EXPECT_EQ(layer->synchronized, cycle.synchronized);
    EXPECT_EQ(layer->sharedTile, cycle.sharedTile);
    // t = 0: the cycle starts from the values it found.
    EXPECT_EQ(layer->baseSize, size);
    EXPECT_EQ(layer->baseSpin, spin);
    EXPECT_EQ(platform::NextRandom(), draws.NextInt()) << "draws out of step";
  }
}

TEST_F(DriftTest, CycleOfLengthOneReachesItsTargetsOnTheNextCall) {
  const uint32_t seed = FindSeed(1, [](DrawSequence& draws) {
    const CycleDraws cycle(draws);
    return cycle.length == 1 && cycle.sizeChange && cycle.spinChange && !cycle.patternChange;
  });
  // A length of 0 means that no cycle is running, so the next AdvanceDrift begins one.
  SetDrift(0, 0, 0.5f, 0, 90.0f, 0);
  platform::SeedRandom(seed);
  DrawSequence draws(seed);
  const CycleDraws cycle(draws);
  ASSERT_EQ(cycle.length, 1);
  const double sizeTarget = 0.25 + cycle.sizeDraw * 0.625 + 0.625;  // from the lower band up
  const double spinTarget = cycle.spinDraw * 180.0 + 180.0;         // from 90 up

  layer->AdvanceDrift();
  EXPECT_EQ(layer->respawnCount, 0);
  EXPECT_EQ(layer->respawnsPerCycle, 1);
  EXPECT_EQ(layer->baseSize, 0.5f);
  EXPECT_EQ(layer->baseSpin, 90.0f);

  layer->AdvanceDrift();
  EXPECT_EQ(layer->respawnCount, 1);
  EXPECT_NEAR(layer->baseSize, sizeTarget, 1e-6);
  EXPECT_NEAR(layer->baseSpin, spinTarget, 1e-4);
  const float sizeAtTarget = layer->baseSize;

  layer->AdvanceDrift();
  EXPECT_EQ(layer->respawnCount, 0) << "the third call begins the next cycle";
  EXPECT_EQ(layer->startSize, sizeAtTarget);
  EXPECT_EQ(layer->baseSize, sizeAtTarget);
}

TEST_F(DriftTest, BandBoundariesChooseTheTargetBand) {
  struct Case {
    float size, spin;
    double sizeLow, sizeHigh, spinLow, spinHigh;
  };
  // The edges fall on opposite sides: size 0.875 counts as high and moves down, while spin 180
  // counts as low and moves up. The second case lies one float step across each edge.
  const Case cases[] = {
      {0.875f, 180.0f, 0.25, 0.875, 180.0, 360.0},
      {std::nextafter(0.875f, 0.0f), std::nextafter(180.0f, 360.0f), 0.875, 1.5, 0.0, 180.0},
  };
  for (const Case& c : cases) {
    uint32_t seed = 0;
    for (int trial = 0; trial < 20; ++trial) {
      // Starting one past the last hit makes the twenty seeds differ.
      seed = FindSeed(seed + 1, BothChangeWithoutPattern);
      SCOPED_TRACE(testing::Message() << "size " << c.size << " spin " << c.spin << " seed " << seed);
      SetDrift(0, 0, c.size, 0, c.spin, 0);
      platform::SeedRandom(seed);
      layer->AdvanceDrift();
      const double sizeTarget = double(layer->startSize) + layer->sizeDelta;
      const double spinTarget = double(layer->startSpin) + layer->spinDelta;
      // The delta is rounded to float, so start plus delta may land slightly under the band's
      // lower edge.
      EXPECT_GE(sizeTarget, c.sizeLow - 1e-6);
      EXPECT_LT(sizeTarget, c.sizeHigh);
      EXPECT_GE(spinTarget, c.spinLow - 1e-4);
      EXPECT_LT(spinTarget, c.spinHigh);
    }
  }
}

TEST_F(DriftTest, ScatterReplacesSpritesButNoDriftValue) {
  SetDrift(5, 20, 0.6f, 0.3f, 200.0f, -50.0f);
  // Differs from 0.6 + 0.3 * 5 / 20 = 0.675, so a size recomputed from the cycle would show.
  layer->baseSize = 0.7f;
  layer->synchronized = true;
  layer->sharedTile = 9;
  scene.time = 42.0f;
  const auto before = DriftValues(*layer);

  layer->Scatter();

  EXPECT_EQ(DriftValues(*layer), before);
  for (int i = 0; i < kSpriteCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layer->sprites[i].phase, static_cast<float>(i * double(0.05263158f)));
    EXPECT_EQ(layer->sprites[i].birthTime, static_cast<float>(42.0 - layer->sprites[i].phase * 16.0));
    EXPECT_EQ(layer->sprites[i].tile, 9);
    EXPECT_FLOAT_EQ(layer->sprites[i].size, 0.95f);
  }
}

TEST_F(DriftTest, SpritesExpiringInOneFrameAdvanceTheDriftOnceEachInOrder) {
  // A cycle of two: sprite 0 takes its middle, sprite 1 its end, sprite 2
  // begins the next cycle.
  SetDrift(0, 2, 0.5f, 0.8f, 100.0f, 60.0f);
  layer->synchronized = true;
  layer->randomTiles = true;
  scene.time = 100.0f;
  // An age of 20 s is phase 1.25; the excess of 0.25 puts the new birth 4 s back, at 96.
  for (int i = 0; i < kSpriteCount; ++i) layer->sprites[i].birthTime = i < 3 ? 80.0f : 100.0f;

  layer->Update();

  // Halfway through the cycle the base size is 0.5 + 0.8 / 2 = 0.9, and a synchronized sprite adds
  // 0.25.
  EXPECT_FLOAT_EQ(layer->sprites[0].size, 0.5f + 0.4f + 0.25f);
  EXPECT_FLOAT_EQ(layer->sprites[0].spin, 130.0f);
  EXPECT_FLOAT_EQ(layer->sprites[1].size, 0.5f + 0.8f + 0.25f);
  EXPECT_FLOAT_EQ(layer->sprites[1].spin, 160.0f);
  // Sprite 2's respawn is the third step: it restarts the count from the size the cycle reached.
  EXPECT_EQ(layer->respawnCount, 0);
  EXPECT_FLOAT_EQ(layer->startSize, 1.3f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(layer->sprites[i].birthTime, 96.0f) << i;
  for (int i = 3; i < kSpriteCount; ++i) EXPECT_EQ(layer->sprites[i].birthTime, 100.0f) << i;
}
