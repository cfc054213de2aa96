/*
 * Left, Right and 1 to 8 choose a pattern with an eased transition, Down places the sprites anew
 * and M toggles mirroring; other keys do nothing.
 */
#include "scene/KaleidoscopeScene.h"
#include "sprites/SpriteLayer.h"

namespace {

constexpr uint32_t kKeyLeft = 0x25;
constexpr uint32_t kKeyRight = 0x27;
constexpr uint32_t kKeyDown = 0x28;
constexpr uint32_t kKeyDigit1 = 0x31;
constexpr uint32_t kKeyDigit8 = 0x38;
constexpr uint32_t kKeyM = 0x4D;

}  // namespace

void KaleidoscopeScene::HandleKey(uint32_t keyCode) {
  if (keyCode == kKeyLeft) {
    int index = currentPatternIndex - 1;
    if (index < 0) index = 7;
    // SelectPattern reads the old angle through currentPattern, not this index, so it still sees
    // the previous pattern.
    currentPatternIndex = index;
    SelectPattern(index, true);
  } else if (keyCode == kKeyRight) {
    int index = currentPatternIndex + 1;
    if (index >= 8) index = 0;
    currentPatternIndex = index;
    SelectPattern(index, true);
  } else if (keyCode == kKeyDown) {
    layer->Scatter();
  } else if (keyCode >= kKeyDigit1 && keyCode <= kKeyDigit8) {
    // Key 3 gives index 2, the 14-wedge pattern.
    SelectPattern(static_cast<int>(keyCode - kKeyDigit1), true);
  } else if (keyCode == kKeyM) {
    ToggleMirrors();
  }
}
