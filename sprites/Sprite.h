#pragma once
#include <cstdint>

#include "scene/Vec3.h"

constexpr int kSpriteCount = 20;

// One textured quad of the sprite layer. It lives 16 seconds of scene time,
// crossing the wedge in x while it turns, and is reborn at once with new
// attributes. It reaches its layer, and the scene, through currentLayer.
struct Sprite {
  Vec3 position;
  float phase;
  float birthTime;
  float size;
  float spin;
  float angle;
  int32_t tile;
  float texLeft;
  float texTop;
  float texWidth;
  float texHeight;
  float alpha;
  float aspect;

  // Starts a life as if `startPhase` of it had already passed.
  void Place(float startPhase);
  // Draws the attributes of a new life from the layer's drift state.
  void Respawn();
  // Advances the life, respawning once when it is over; moves and turns.
  void Update();
  void Draw() const;
};
