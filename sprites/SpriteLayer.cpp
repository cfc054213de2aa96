#include "sprites/SpriteLayer.h"

#include <GL/gl.h>

#include <new>

#include "images/TextureLoaders.h"
#include "scene/Random.h"
#include "sprites/AtlasTile.h"
#include "sprites/Sprite.h"

SpriteLayer* currentLayer = nullptr;

namespace {

// The single-precision 1/19: sprite 0 starts at phase 0, sprite 19 at 1.
constexpr float kPlacementStep = 0.05263158f;

}  // namespace

SpriteLayer* SpriteLayer::Create(KaleidoscopeScene* scene) {
  SpriteLayer* layer = new (std::nothrow) SpriteLayer();
  if (!layer) return nullptr;
  layer->scene = scene;
  layer->randomTiles = false;
  currentLayer = layer;

  layer->sprites = nullptr;
  layer->respawnCount = 0;
  layer->respawnsPerCycle = 0;
  layer->baseSize = static_cast<float>(Random01() * 1.25 + 0.25);
  layer->baseSpin = static_cast<float>(Random01() * 360.0);
  Random01();  // two unused draws, kept for the order of draws
  Random01();
  layer->synchronized = RandomIndex(2) == 0;

  layer->textures = nullptr;
  layer->sharedTile = 0;
  layer->tileCount = kAtlasTileCount;
  return layer;
}

SpriteLayer::~SpriteLayer() {
  delete[] sprites;
  sprites = nullptr;
  // The texture names end with the rendering context, not here.
  delete textures;
  textures = nullptr;
  if (currentLayer == this) currentLayer = nullptr;
}

bool SpriteLayer::Setup() {
  // LoadTextures draws the shared tile again; this draw keeps the order.
  sharedTile = RandomIndex(tileCount);
  sprites = new (std::nothrow) Sprite[kSpriteCount]();
  if (!sprites) return false;
  // Placing turns tiles into texture coordinates by the atlas's size.
  if (!LoadTextures()) return false;
  Scatter();
  glClearColor(0, 0, 0, 1);
  return true;
}

bool SpriteLayer::LoadTextures() {
  sharedTile = RandomIndex(tileCount);
  textures = new (std::nothrow) LayerTextures();
  if (!textures) return false;
  // A picture that fails simply has no texture; the layer goes on without it.
  LoadColorWithMask(textures->atlas, "JPEG_ZINTARA_RGB", "JPEG_ZINTARA_MASK");
  LoadAlphaImage(textures->logo, "LOGO_MASK");
  glDisable(GL_LIGHTING);
  return true;
}

void SpriteLayer::Update() {
  randomTiles = true;
  for (int i = 0; i < kSpriteCount; ++i) sprites[i].Update();
}

void SpriteLayer::Scatter() {
  // Placing respawns without AdvanceDrift: the drift state stays as it is.
  for (int i = 0; i < kSpriteCount; ++i) sprites[i].Place(static_cast<float>(i * double(kPlacementStep)));
}

void SpriteLayer::DrawSprites() {
  // Without its atlas a sprite would be a bare white quad, not a photo.
  if (textures->atlas.glName == 0) return;
  for (int i = 0; i < kSpriteCount; ++i) sprites[i].Draw();
}
