#pragma once
#include <cstdint>

#include "scene/MirrorPattern.h"
#include "scene/PictureRect.h"

struct SpriteLayer;

// Bit 16 of RenderFrame's options: draw mirrored pairs with clip planes.
constexpr uint32_t kRenderMirrored = 0x10000;

// The one object that owns the picture: the eight wedge geometries, the
// sprite layer, viewport and projection, the frame's clock reading, the
// pacing interval, and where in the window the picture goes (once over the
// whole viewport, or once on each of several places, such as monitors).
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
  // None: one picture over the whole viewport. Otherwise a picture on each,
  // the first being the one a snapshot saves.
  PictureRect pictures[kMaxPictures];
  int32_t pictureCount;
  // For each place, the earlier place of its size whose drawn picture it
  // copies, or -1 where the picture is drawn.
  int32_t copiedFrom[kMaxPictures];
  // What the last frame drew on its places, for the snapshot to draw again.
  MirrorPattern placedPattern;

  // Needs a current rendering context. Seeds the generator, sets viewport
  // and projection, builds the patterns, picks one, starts the clock and
  // sets up the sprite layer. None when the scene cannot be allocated.
  static KaleidoscopeScene* Create(int width, int height);
  ~KaleidoscopeScene();

  // The window's size: the viewport, and the projection of one picture
  // over it.
  void Resize(int width, int height);

  // Where each frame draws its pictures from now on (at most kMaxPictures
  // of them; PlacedPictures.cpp). One over the whole viewport, or none, is
  // the one picture that Resize sets up, and each frame draws it with no
  // viewport of its own.
  void SetPictures(const PictureRect* places, int count);

  // The rectangle a snapshot reads, in OpenGL's window coordinates (from
  // the bottom-left corner), after the last frame: its whole picture. With
  // places, the first place's picture is drawn again at the window's
  // top-left corner, where a window of that size alone has it, so the file
  // is that window's frame to the bit (the driver's rounding moves with a
  // picture's place); the next frame draws the whole window anew.
  PictureRect PrepareSnapshot();

  // The eight wedge geometries, 10 to 24 wedges; the first is current.
  void BuildPatterns();

  void SelectPattern(int index, bool withTransition);
  void SelectRandomPattern(bool withTransition);

  void RenderFrame(uint32_t options);
  void DrawWedges(const MirrorPattern& pattern);
  // The frame's picture on each place of `pictures`, in its own viewport,
  // or copied from an earlier place of the same size.
  void DrawPlacedPictures(const MirrorPattern& pattern);

  void HandleKey(uint32_t keyCode);
  void ToggleMirrors();
};

// The viewport at (x, y), counted from the window's bottom-left corner, and
// the projection of one picture of its size, as for a desktop of that size.
void LoadPictureProjection(int x, int y, int width, int height);
