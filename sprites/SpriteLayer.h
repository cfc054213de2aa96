#pragma once
#include <cstdint>

#include "images/LayerTextures.h"

struct KaleidoscopeScene;
struct Sprite;

// The twenty photo sprites, their textures and the drift of size, spin, mode
// and tile that they share.
struct SpriteLayer {
  Sprite* sprites;
  KaleidoscopeScene* scene;
  float baseSize;
  float baseSpin;
  int32_t respawnCount;
  int32_t respawnsPerCycle;
  bool synchronized;
  float startSize;
  float startSpin;
  float sizeDelta;
  float spinDelta;
  int32_t sharedTile;
  int32_t tileCount;
  LayerTextures* textures;
  bool randomTiles;

  // None when the layer cannot be allocated.
  static SpriteLayer* Create(KaleidoscopeScene* scene);
  ~SpriteLayer();

  // False when the sprites or the texture records cannot be allocated.
  bool Setup();
  bool LoadTextures();
  void Update();
  void Scatter();
  void AdvanceDrift();
  void BeginDraw();
  void DrawSprites();
  void EndDraw();
};

// The current layer; sprites reach their layer, and through it the scene, here.
extern SpriteLayer* currentLayer;
