#pragma once
#include <cstdint>

#include "scene/MirrorPattern.h"

struct SpriteLayer;

// Bit 16 of RenderFrame's options: draw mirrored pairs with clip planes.
constexpr uint32_t kRenderMirrored = 0x10000;

// The one object that owns the picture: the eight wedge geometries, the
// sprite layer, viewport and projection, the frame's clock reading and the
// pacing interval.
struct KaleidoscopeScene {
  MirrorPattern patterns[8];
  SpriteLayer* layer;
  int32_t viewportWidth;
  int32_t viewportHeight;
  MirrorPattern* currentPattern;
  int32_t currentPatternIndex;
  bool mirrorsActive;
  float fps;
  float time;
  float lastFpsTime;
  int32_t framesSinceFps;
  int32_t targetFps;
  int32_t sleepMs;
  bool mirrorsOff;

  // Needs a current rendering context. Seeds the generator, sets viewport
  // and projection, builds the patterns, picks one, starts the clock and
  // sets up the sprite layer. None when the scene cannot be allocated.
  static KaleidoscopeScene* Create(int width, int height);
  ~KaleidoscopeScene();

  void Resize(int width, int height);

  // The eight wedge geometries, 10 to 24 wedges; the first is current.
  void BuildPatterns();

  void SelectPattern(int index, bool withTransition);
  void SelectRandomPattern(bool withTransition);

  void RenderFrame(uint32_t options);
  void DrawWedges(const MirrorPattern& pattern);

  void HandleKey(uint32_t keyCode);
  void ToggleMirrors();
};
