#include "scene/KaleidoscopeScene.h"
#include "scene/Random.h"
#include "scene/SmoothStep.h"
#include "sprites/SpriteLayer.h"

namespace {

// Size targets alternate between the bands either side of 0.875, spin
// targets between either side of 180 degrees.
constexpr double kSizeBandSplit = 0.875;
constexpr double kSpinBandSplit = 180.0;

// The draws of a new cycle, in the order that decides the picture.
void BeginCycle(SpriteLayer& layer) {
  layer.respawnCount = 0;
  layer.respawnsPerCycle = 1 + RandomIndex(20);
  layer.synchronized = RandomIndex(2) == 0;
  layer.sharedTile = RandomIndex(layer.tileCount);
  if (Random01() < 0.1) layer.scene->SelectRandomPattern(true);

  layer.startSize = layer.baseSize;
  if (Random01() < 0.5) {
    const bool lowerNow = layer.baseSize < kSizeBandSplit;
    const double target = lowerNow ? 0.25 + Random01() * 0.625 + 0.625 : 0.25 + Random01() * 0.625;
    layer.sizeDelta = static_cast<float>(target - layer.startSize);
  } else {
    layer.sizeDelta = 0;
  }

  layer.startSpin = layer.baseSpin;
  if (Random01() < 0.5) {
    const bool lowerNow = layer.baseSpin <= kSpinBandSplit;
    const double target = lowerNow ? Random01() * 180.0 + 180.0 : Random01() * 180.0;
    layer.spinDelta = static_cast<float>(target - layer.startSpin);
  } else {
    layer.spinDelta = 0;
  }
}

}  // namespace

void SpriteLayer::AdvanceDrift() {
  ++respawnCount;
  // respawnsPerCycle is 0 until the first cycle, so the first call begins one.
  if (respawnCount > respawnsPerCycle) BeginCycle(*this);
  const double s = SmoothStep(double(respawnCount) / respawnsPerCycle);
  baseSize = static_cast<float>(startSize + s * sizeDelta);
  baseSpin = static_cast<float>(startSpin + s * spinDelta);
}
