#pragma once
// The run-time generator's sequence written out again, so that tests know
// which numbers the layer will draw without asking the code under test.
#include <cstdint>

struct DrawSequence {
  uint32_t state;

  explicit DrawSequence(uint32_t seed) : state(seed) {}

  int NextInt() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  double Next01() { return NextInt() * double(3.0518509e-05f); }
  int NextIndex(int n) { return static_cast<int>(Next01() * n); }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) NextInt();
  }
};

// The draws of one Respawn, in their order, for a layer in the given mode:
// one unused, spin, size and tile of its own unless synchronized (the tile
// only with random tiles), one unused, then alpha, height, depth and angle.
struct RespawnDraws {
  float spin;
  float size;
  int tile;
  float alpha;
  float y;
  float z;
  float angle;

  RespawnDraws(DrawSequence& draws, bool synchronized, bool randomTiles, float baseSize, float baseSpin,
               int sharedTile) {
    draws.Skip(1);
    spin = baseSpin;
    size = static_cast<float>(baseSize + 0.25);
    tile = sharedTile;
    if (!synchronized) {
      spin = static_cast<float>(draws.Next01() * baseSpin * 2.0);
      size = static_cast<float>(draws.Next01() * baseSize + 0.25);
      if (randomTiles) tile = draws.NextIndex(15);
    }
    draws.Skip(1);
    alpha = static_cast<float>((draws.Next01() + 1.0) * 0.5);
    y = static_cast<float>(draws.Next01() * -2.4);
    z = static_cast<float>(draws.Next01() * 2.0);
    angle = static_cast<float>(draws.Next01() * 360.0);
  }
};

// Draws of a cycle's start, from respawnsPerCycle on; the pattern test is
// followed by SelectRandomPattern's own draw when it falls below 0.1.
struct CycleDraws {
  int length;
  bool synchronized;
  int sharedTile;
  bool patternChange;
  int patternIndex;
  bool sizeChange;
  double sizeDraw;
  bool spinChange;
  double spinDraw;

  explicit CycleDraws(DrawSequence& draws) {
    length = 1 + draws.NextIndex(20);
    synchronized = draws.NextIndex(2) == 0;
    sharedTile = draws.NextIndex(15);
    patternChange = draws.Next01() < 0.1;
    patternIndex = patternChange ? draws.NextIndex(8) : -1;
    sizeChange = draws.Next01() < 0.5;
    sizeDraw = sizeChange ? draws.Next01() : 0;
    spinChange = draws.Next01() < 0.5;
    spinDraw = spinChange ? draws.Next01() : 0;
  }
};

// The first seed from `start` whose sequence satisfies `wanted`.
template <typename Predicate>
uint32_t FindSeed(uint32_t start, Predicate wanted) {
  for (uint32_t seed = start;; ++seed) {
    DrawSequence draws(seed);
    if (wanted(draws)) return seed;
  }
}
