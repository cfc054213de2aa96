/*
 * Checks how a sprite ages, respawns and picks its attributes, on the layer and scene that
 * LayerFixture supplies. Several tests set the birth time or phase and the scene time by hand,
 * call Update or Respawn, and compare the resulting fields. Where random numbers matter, the
 * platform generator and a DrawSequence start from the same seed, so both the values and the
 * number of draws can be compared. The expected phases and birth times follow from a life of 16
 * seconds.
 */
#include <gtest/gtest.h>

#include "sprites/AtlasTile.h"
#include "tests/sprites/DrawSequence.h"
#include "tests/sprites/LayerFixture.h"

namespace {

class SpriteTest : public LayerFixture {
 protected:
  Sprite& sprite() { return layer->sprites[0]; }
  double chord() const { return scene.currentPattern->chordLength; }
};

}  // namespace

// Age 20 - 4 = 16 seconds is exactly one life, giving phase 1. That boundary still belongs to the
// old life, so birth time and respawn count stay put.
TEST_F(SpriteTest, ExactlyOneLifeDoesNotRespawn) {
  SetDrift(3, 20, 0.5f, 0, 90.0f, 0);
  sprite().birthTime = 4.0f;
  sprite().spin = 100.0f;
  scene.time = 20.0f;
  DrawSequence draws(kSeed);
  platform::SeedRandom(kSeed);

  sprite().Update();

  EXPECT_EQ(sprite().phase, 1.0f);
  EXPECT_EQ(sprite().birthTime, 4.0f);
  EXPECT_FLOAT_EQ(sprite().position.x, static_cast<float>(2 * chord()));
  EXPECT_EQ(sprite().angle, 100.0f);
  EXPECT_EQ(layer->respawnCount, 3);
  // Both streams start at kSeed, so the next platform number equals the sequence's first one
  // unless Update drew something.
  EXPECT_EQ(platform::NextRandom(), draws.NextInt()) << "nothing drawn";
}

// 40 / 16 = 2.5 lives have passed. The two whole lives move the birth time to 2 * 16 = 32 and the
// remaining 8 seconds give phase 0.5, yet the drift advances one step, not two.
TEST_F(SpriteTest, FirstUpdateFortySecondsAfterBirthRespawnsOnceAtHalfPhase) {
  SetDrift(3, 20, 0.5f, 0, 90.0f, 0);
  sprite().birthTime = 0;
  scene.time = 40.0f;

  sprite().Update();

  EXPECT_EQ(sprite().phase, 0.5f);
  EXPECT_EQ(layer->respawnCount, 4) << "AdvanceDrift once";
  EXPECT_EQ(sprite().birthTime, 32.0f);
  EXPECT_FLOAT_EQ(sprite().position.x, static_cast<float>(0.5 * chord()));
  // The respawn assigns the spin anew, so the expected angle is worked out from the spin found
  // after Update.
  EXPECT_EQ(sprite().angle, static_cast<float>(double(sprite().spin) * 0.5));
}

// Synchronized sprites take the layer's spin, size and tile even with randomTiles set. Others draw
// spin and size, and a tile too when randomTiles is set, hence 0, 2 or 3 own draws.
TEST_F(SpriteTest, RespawnDrawsFollowTheMode) {
  struct Case {
    bool synchronized;
    bool randomTiles;
    int ownDraws;  // for spin, size and tile
  };
  const Case cases[] = {{true, false, 0}, {true, true, 0}, {false, false, 2}, {false, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "synchronized " << c.synchronized << " randomTiles " << c.randomTiles);
    layer->synchronized = c.synchronized;
    layer->randomTiles = c.randomTiles;
    layer->baseSize = 0.75f;
    layer->baseSpin = 200.0f;
    layer->sharedTile = 13;
    scene.time = 10.0f;
    sprite().phase = 0.25f;
    platform::SeedRandom(kSeed);
    DrawSequence draws(kSeed);

    sprite().Respawn();

    const RespawnDraws expected(draws, c.synchronized, c.randomTiles, 0.75f, 200.0f, 13);
    // Synchronized: the layer's spin, its size plus a quarter, its tile.
    if (c.ownDraws == 0) {
      EXPECT_EQ(sprite().spin, 200.0f);
      EXPECT_EQ(sprite().size, 1.0f);
    }
    if (c.ownDraws < 3) {
      EXPECT_EQ(sprite().tile, 13);
    }
    EXPECT_EQ(sprite().spin, expected.spin);
    EXPECT_EQ(sprite().size, expected.size);
    EXPECT_EQ(sprite().tile, expected.tile);
    EXPECT_EQ(sprite().alpha, expected.alpha);
    EXPECT_EQ(sprite().position.y, expected.y);
    EXPECT_EQ(sprite().position.z, expected.z);
    EXPECT_EQ(sprite().angle, expected.angle);
    // The birth is dated back by the part of the life already spent: 10 - 0.25 * 16 = 6.
    EXPECT_EQ(sprite().birthTime, 6.0f);
    // Two unused draws and alpha, height, depth and angle, besides its own.
    platform::SeedRandom(kSeed);
    DrawSequence counted(kSeed);
    sprite().Respawn();
    // With three own draws a respawn takes 9 numbers; one more or fewer would shift the random
    // values that follow.
    counted.Skip(6 + c.ownDraws);
    EXPECT_EQ(platform::NextRandom(), counted.NextInt()) << "draws out of step";
  }
}

// Tile 13 is 358 by 256 texels at (444, 768) in the 1024x1024 layout: left is 444 / 1024 =
// 0.43359375, or 444 / 2048 = 0.216796875 in the wider atlas.
TEST_F(SpriteTest, TileRectangleFollowsTheAtlasSize) {
  struct Case {
    int32_t width, height;
    float left, top, texWidth, texHeight;
  };
  const Case cases[] = {
      {1024, 1024, 0.43359375f, 0.75f, 0.349609375f, 0.25f},
      {0, 0, 0.43359375f, 0.75f, 0.349609375f, 0.25f},  // failed atlas: the layout's own 1024x1024
      {2048, 4096, 0.216796875f, 0.1875f, 0.1748046875f, 0.0625f},
  };
  layer->synchronized = true;
  layer->sharedTile = 13;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    layer->textures->atlas.width = c.width;
    layer->textures->atlas.height = c.height;
    sprite().Respawn();
    EXPECT_EQ(sprite().tile, 13);
    EXPECT_EQ(sprite().texLeft, c.left);
    EXPECT_EQ(sprite().texTop, c.top);
    EXPECT_EQ(sprite().texWidth, c.texWidth);
    EXPECT_EQ(sprite().texHeight, c.texHeight);
    // Height over width in the layout's own texels, so the aspect stays the same even for
    // 2048x4096, which scales the two texture axes differently.
    EXPECT_EQ(sprite().aspect, static_cast<float>(256.0 / 358.0));
  }
}

// Where each tile lies is checked against the pictures themselves
// (assets.Tiles/AtlasTileTest); here, that the tiles are rectangles of the
// 1024x1024 atlas that never overlap, and that the layer draws from all.
TEST_F(SpriteTest, TilesLieInsideTheAtlasWithoutOverlapping) {
  for (int i = 0; i < kAtlasTileCount; ++i) {
    const AtlasTile& a = AtlasTileTable[i];
    SCOPED_TRACE(testing::Message() << "tile " << i);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.width, 1024);
    EXPECT_LE(a.y + a.height, 1024);
    EXPECT_EQ(a.flags, 0);
    for (int j = i + 1; j < kAtlasTileCount; ++j) {
      const AtlasTile& b = AtlasTileTable[j];
      // Rectangles that merely share an edge count as apart, because x + width and y + height are
      // exclusive ends.
      const bool apart =
          a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << "overlaps tile " << j;
    }
  }
  EXPECT_EQ(layer->tileCount, kAtlasTileCount);
}

TEST_F(SpriteTest, AttributesStayInTheirRanges) {
  for (bool synchronized : {true, false}) {
    SCOPED_TRACE(synchronized);
    layer->synchronized = synchronized;
    layer->randomTiles = true;
    // Sizes repeat every 11 seeds and spins every 13, so 500 seeds cover all 143 pairs of them in
    // each mode.
    for (uint32_t seed = 0; seed < 500; ++seed) {
      platform::SeedRandom(seed * 7919u);
      layer->baseSize = static_cast<float>(0.25 + (seed % 11) * 0.125);  // 0.25 .. 1.5
      layer->baseSpin = static_cast<float>((seed % 13) * 30.0);          // 0 .. 360
      layer->sharedTile = static_cast<int32_t>(seed % 15);
      sprite().Respawn();
      EXPECT_GE(sprite().alpha, 0.5f);
      EXPECT_LE(sprite().alpha, 1.0f);
      EXPECT_GE(sprite().position.y, -2.4f);
      EXPECT_LE(sprite().position.y, 0.0f);
      EXPECT_GE(sprite().position.z, 0.0f);
      EXPECT_LE(sprite().position.z, 2.0f);
      EXPECT_GE(sprite().tile, 0);
      EXPECT_LT(sprite().tile, kAtlasTileCount);
      if (synchronized) {
        EXPECT_EQ(sprite().size, layer->baseSize + 0.25f);
        EXPECT_EQ(sprite().spin, layer->baseSpin);
      } else {
        EXPECT_GE(sprite().size, 0.25f);
        EXPECT_LE(sprite().size, layer->baseSize + 0.25f);
        EXPECT_GE(sprite().spin, 0.0f);
        EXPECT_LE(sprite().spin, 2 * layer->baseSpin);
      }
    }
  }
}

TEST_F(SpriteTest, AngleIsSpinTimesPhaseAfterEveryUpdate) {
  layer->Scatter();
  int respawns = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    scene.time = frame * 0.25f;  // 100 s: five lives, many respawns and drift cycles
    const float birth = layer->sprites[5].birthTime;
    layer->Update();
    if (layer->sprites[5].birthTime != birth) ++respawns;
    for (int i = 0; i < kSpriteCount; ++i) {
      const Sprite& s = layer->sprites[i];
      ASSERT_EQ(s.angle, static_cast<float>(double(s.spin) * s.phase))
          << "sprite " << i << " frame " << frame;
      ASSERT_GE(s.phase, 0.0f);
      ASSERT_LE(s.phase, 1.0f);
    }
  }
  // Time runs to 400 * 0.25 = 100 seconds, and 100 / 16 = 6.25 lives, so sprite 5 must change its
  // birth time at least six times.
  EXPECT_GE(respawns, 6);
}
