#pragma once
// A scene record with its patterns and a layer of twenty zeroed sprites, no
// rendering context: Setup's texture loading is left out, so the atlas has
// no size, as after a failed load.
#include <gtest/gtest.h>

#include "images/LayerTextures.h"
#include "platform/Runtime.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/scene/SceneFixture.h"

class LayerFixture : public testing::Test {
 protected:
  static constexpr uint32_t kSeed = 7;

  void SetUp() override {
    patternTransition = PatternTransition{};
    PrepareScene(scene);
    platform::SeedRandom(kSeed);
    layer = SpriteLayer::Create(&scene);
    scene.layer = layer;
    layer->sprites = new Sprite[kSpriteCount]();
    layer->textures = new LayerTextures();
  }

  // A layer in the middle of a cycle of `length` respawns.
  void SetDrift(int count, int length, float size, float sizeDelta, float spin, float spinDelta) {
    layer->respawnCount = count;
    layer->respawnsPerCycle = length;
    layer->startSize = layer->baseSize = size;
    layer->sizeDelta = sizeDelta;
    layer->startSpin = layer->baseSpin = spin;
    layer->spinDelta = spinDelta;
  }

  KaleidoscopeScene scene{};  // deletes the layer
  SpriteLayer* layer = nullptr;
};
