// Placeholder until the sprite layer lands: a layer that draws nothing.
#include "sprites/SpriteLayer.h"

SpriteLayer* currentLayer = nullptr;

SpriteLayer* SpriteLayer::Create(KaleidoscopeScene* scene) {
  SpriteLayer* layer = new SpriteLayer();
  layer->scene = scene;
  layer->tileCount = 15;
  currentLayer = layer;
  return layer;
}

SpriteLayer::~SpriteLayer() {
  if (currentLayer == this) currentLayer = nullptr;
}

void SpriteLayer::Setup() {}
void SpriteLayer::LoadTextures() {}
void SpriteLayer::Update() {}
void SpriteLayer::Scatter() {}
void SpriteLayer::AdvanceDrift() {}
void SpriteLayer::BeginDraw() {}
void SpriteLayer::DrawSprites() {}
void SpriteLayer::EndDraw() {}
