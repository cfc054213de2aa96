// The scene's key commands as the window procedure routes them: key-down
// messages posted to a real window and dispatched to WindowProc, on a scene
// whose clock is driven by hand.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <cstring>
#include <string>
#include <vector>

#include "scene/PatternTransition.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/ShellFixture.h"

namespace {

constexpr float kPlacementStep = 0.05263158f;
constexpr int64_t kKeyTimeMs = 5000;

// The layer's drift, which only respawns at the end of a life may change.
struct Drift {
  float baseSize, baseSpin, startSize, startSpin, sizeDelta, spinDelta;
  int32_t respawnCount, respawnsPerCycle, sharedTile;
  bool synchronized;

  static Drift Of(const SpriteLayer& layer) {
    return {layer.baseSize,   layer.baseSpin,    layer.startSize,    layer.startSpin,
            layer.sizeDelta,  layer.spinDelta,   layer.respawnCount, layer.respawnsPerCycle,
            layer.sharedTile, layer.synchronized};
  }
  bool operator==(const Drift& o) const {
    return baseSize == o.baseSize && baseSpin == o.baseSpin && startSize == o.startSize &&
           startSpin == o.startSpin && sizeDelta == o.sizeDelta && spinDelta == o.spinDelta &&
           respawnCount == o.respawnCount && respawnsPerCycle == o.respawnsPerCycle &&
           sharedTile == o.sharedTile && synchronized == o.synchronized;
  }
};

bool SameTransition(const PatternTransition& a, const PatternTransition& b) {
  return a.active == b.active && a.fromAngle == b.fromAngle && a.toAngle == b.toAngle &&
         a.startTime == b.startTime && a.duration == b.duration;
}

// The shell's window record and a windowed window, as a pass makes them,
// with a scene whose clock is driven by hand.
class KeysTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    MakeWindow(0);
    KeepGlDriverLoaded();
    DispatchAll();
  }

  void TearDown() override {
    // The scene goes while its rendering context is still current.
    window.scene = nullptr;
    driven.Release();
    ShellFixture::TearDown();
  }

  // A pass's scene, some seconds into its life so that the sprites are no
  // longer where placing puts them, optionally in the middle of a transition.
  // The pattern is chosen last: a frame may pick a random one.
  void StartScene(int pattern, bool transitionRunning) {
    window.scene = nullptr;
    driven.Release();
    driven.Create(window.width, window.height, 1234);
    window.scene = driven.scene.get();
    driven.RenderAt(0);
    // The drift starts transitions of its own now and then; let them end.
    now = kKeyTimeMs;
    driven.RenderAt(now);
    while (patternTransition.active && now < 60000) driven.RenderAt(now += 250);
    if (transitionRunning) {
      driven.scene->SelectPattern(pattern == 0 ? 1 : 0, true);
      driven.RenderAt(now += 500);
    }
    driven.scene->SelectPattern(pattern, false);
  }

  void DispatchAll() {
    MSG message;
    while (PeekMessage(&message, window.hwnd, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  }

  void PressKey(WPARAM key) {
    ASSERT_TRUE(PostMessage(window.hwnd, WM_KEYDOWN, key, 0));
    DispatchAll();
  }

  DrivenScene driven;
  int64_t now = 0;  // the clock's last reading, in ms
};

TEST_F(KeysTest, KeysChoosePatternsToggleMirrorsAndScatter) {
  enum Effect { kPattern, kMirrors, kScatter, kNothing };
  struct Case {
    const char* what;
    WPARAM key;
    int startPattern;
    bool transitionRunning;
    Effect effect;
    int pattern;  // for kPattern
  };
  const Case cases[] = {
      {"Left on 0 wraps to 7", 0x25, 0, false, kPattern, 7},
      {"Left on 5", 0x25, 5, false, kPattern, 4},
      {"Right on 7 wraps to 0", 0x27, 7, false, kPattern, 0},
      {"Right on 2", 0x27, 2, false, kPattern, 3},
      {"Right during a transition", 0x27, 2, true, kPattern, 3},
      {"1", 0x31, 3, false, kPattern, 0},
      {"2", 0x32, 3, false, kPattern, 1},
      {"3", 0x33, 3, false, kPattern, 2},
      {"4, the current pattern's digit", 0x34, 3, false, kPattern, 3},
      {"5", 0x35, 3, false, kPattern, 4},
      {"6", 0x36, 3, false, kPattern, 5},
      {"7", 0x37, 3, false, kPattern, 6},
      {"8", 0x38, 3, false, kPattern, 7},
      {"M", 0x4D, 4, false, kMirrors, 0},
      {"Down", 0x28, 4, false, kScatter, 0},
      {"Down during a transition", 0x28, 4, true, kScatter, 0},
      {"keypad 1", 0x61, 4, false, kNothing, 0},
      {"keypad 8", 0x68, 4, false, kNothing, 0},
      {"0", 0x30, 4, false, kNothing, 0},
      {"9", 0x39, 4, false, kNothing, 0},
      {"Up", 0x26, 4, false, kNothing, 0},
      {"N", 0x4E, 4, false, kNothing, 0},
      {"code 255", 0xFF, 4, false, kNothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartScene(c.startPattern, c.transitionRunning);
    KaleidoscopeScene& scene = *driven.scene;
    ASSERT_EQ(patternTransition.active, c.transitionRunning);
    const float angleOnScreen = patternTransition.active
                                    ? patternTransition.Evaluate(*scene.currentPattern, scene.time).wedgeAngle
                                    : scene.currentPattern->wedgeAngle;
    const int patternBefore = scene.currentPatternIndex;
    const PatternTransition transitionBefore = patternTransition;
    const bool mirrorsOffBefore = scene.mirrorsOff;
    const bool mirrorsActiveBefore = scene.mirrorsActive;
    const Drift driftBefore = Drift::Of(*scene.layer);
    std::vector<Sprite> spritesBefore(scene.layer->sprites, scene.layer->sprites + kSpriteCount);

    PressKey(c.key);

    if (c.effect == kPattern) {
      ASSERT_EQ(scene.currentPatternIndex, c.pattern);
      EXPECT_EQ(scene.currentPattern, &scene.patterns[c.pattern]);
      EXPECT_TRUE(patternTransition.active);
      EXPECT_EQ(patternTransition.startTime, scene.time);
      EXPECT_EQ(patternTransition.duration, 2.0f);
      EXPECT_EQ(patternTransition.toAngle, scene.patterns[c.pattern].wedgeAngle);
      EXPECT_FLOAT_EQ(patternTransition.fromAngle, angleOnScreen);
    } else {
      EXPECT_EQ(scene.currentPatternIndex, patternBefore);
      EXPECT_TRUE(SameTransition(patternTransition, transitionBefore)) << "the transition was touched";
    }
    EXPECT_EQ(scene.mirrorsOff, c.effect == kMirrors ? !mirrorsOffBefore : mirrorsOffBefore);
    // Mirrors are decided at the start of a frame, never by the key itself.
    EXPECT_EQ(scene.mirrorsActive, mirrorsActiveBefore);
    EXPECT_TRUE(Drift::Of(*scene.layer) == driftBefore) << "the drift was touched";

    const Sprite* sprites = scene.layer->sprites;
    if (c.effect == kScatter) {
      for (int i = 0; i < kSpriteCount; ++i) {
        const float phase = static_cast<float>(i * double(kPlacementStep));
        EXPECT_EQ(sprites[i].phase, phase) << "sprite " << i;
        EXPECT_EQ(sprites[i].birthTime, static_cast<float>(double(scene.time) - phase * 16.0))
            << "sprite " << i;
      }
    } else {
      EXPECT_EQ(std::memcmp(sprites, spritesBefore.data(), sizeof(Sprite) * kSpriteCount), 0)
          << "the sprites were touched";
    }

    driven.RenderAt(now + 40);
    EXPECT_EQ(scene.mirrorsActive, !scene.mirrorsOff) << "the next frame";
  }
}

// Holding M: every repeat switches the mirrors, and each frame draws the
// state the last repeat left.
TEST_F(KeysTest, RepeatedMSwitchesTheMirrorsFromTheNextFrame) {
  StartScene(2, false);
  KaleidoscopeScene& scene = *driven.scene;
  ASSERT_TRUE(scene.mirrorsActive);
  const struct {
    int presses;
    bool mirrored;
  } steps[] = {{1, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& step : steps) {
    for (int i = 0; i < step.presses; ++i) PressKey(0x4D);
    driven.RenderAt(now += 40);
    EXPECT_EQ(scene.mirrorsActive, step.mirrored) << "after " << step.presses << " presses";
  }
}

}  // namespace
