// The scene's key commands from real key presses, in full-screen, windowed
// and hosted passes under several keyboard layouts: X key events through the
// layer's key codes and the window procedure to the scene, whose clock is
// driven by hand.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/PatternTransition.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "tests/keys/KeyPass.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/GlDriverPin.h"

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

// A pass of the program's in one of its modes, under one of the keyboard
// layouts, with a scene whose clock is driven by hand; keys are real key
// presses, by their place on the board.
class KeysTest : public KeyPassTest {
 protected:
  void SetUp() override {
    KeyPassTest::SetUp();
    if (HasFatalFailure()) return;
    KeepGlDriverLoaded();
    DispatchAll();
  }

  void TearDown() override {
    // The scene goes while its rendering context is still current.
    window.scene = nullptr;
    driven.Release();
    KeyPassTest::TearDown();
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

  // The key the layout labels M: AZERTY has it beside L, a layout without
  // Latin letters where US has it.
  const char* KeyM() const { return std::strcmp(GetParam().layout.name, "fr") == 0 ? "AC10" : "AB07"; }

  void PressKey(const char* name) {
    ASSERT_NO_FATAL_FAILURE(Tap(name));
    DispatchAll();
  }

  DrivenScene driven;
  int64_t now = 0;  // the clock's last reading, in ms
};

size_t FilesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.is_regular_file() ? 1 : 0;
  return count;
}

TEST_P(KeysTest, KeysChoosePatternsToggleMirrorsScatterAndSnap) {
  enum Effect { kPattern, kMirrors, kScatter, kSnapshot, kNothing };
  struct Case {
    const char* what;
    const char* key;  // XKB's name of the key pressed; null: `posted` is posted
    int startPattern;
    bool transitionRunning;
    Effect effect;
    int pattern;  // for kPattern
    bool numLock = false;
    WPARAM posted = 0;
  };
  const Case cases[] = {
      {"Left on 0 wraps to 7", "LEFT", 0, false, kPattern, 7},
      {"Left on 5", "LEFT", 5, false, kPattern, 4},
      {"Right on 7 wraps to 0", "RGHT", 7, false, kPattern, 0},
      {"Right on 2", "RGHT", 2, false, kPattern, 3},
      {"Right during a transition", "RGHT", 2, true, kPattern, 3},
      {"1", "AE01", 3, false, kPattern, 0},
      {"2", "AE02", 3, false, kPattern, 1},
      {"3", "AE03", 3, false, kPattern, 2},
      {"4, the current pattern's digit", "AE04", 3, false, kPattern, 3},
      {"5", "AE05", 3, false, kPattern, 4},
      {"6", "AE06", 3, false, kPattern, 5},
      {"7", "AE07", 3, false, kPattern, 6},
      {"8", "AE08", 3, false, kPattern, 7},
      {"M", KeyM(), 4, false, kMirrors, 0},
      {"Down", "DOWN", 4, false, kScatter, 0},
      {"Down during a transition", "DOWN", 4, true, kScatter, 0},
      {"P", "AD10", 4, false, kSnapshot, 0},
      {"keypad 1 with Num Lock", "KP1", 4, false, kNothing, 0, true},
      {"keypad 8 with Num Lock", "KP8", 4, false, kNothing, 0, true},
      {"keypad 1", "KP1", 4, false, kNothing, 0},
      {"0", "AE10", 4, false, kNothing, 0},
      {"9", "AE09", 4, false, kNothing, 0},
      {"Up", "UP", 4, false, kNothing, 0},
      {"N", "AB06", 4, false, kNothing, 0},
      {"code 255", nullptr, 4, false, kNothing, 0, false, 0xFF},
  };
  const std::filesystem::path folder = std::filesystem::current_path();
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
    const size_t filesBefore = FilesIn(folder);

    if (c.numLock) {
      ASSERT_NO_FATAL_FAILURE(PressKey("NMLK"));
    }
    if (c.key) {
      ASSERT_NO_FATAL_FAILURE(PressKey(c.key));
    } else {
      ASSERT_TRUE(PostMessage(window.hwnd, WM_KEYDOWN, c.posted, 0));
      DispatchAll();
    }
    if (c.numLock) {
      ASSERT_NO_FATAL_FAILURE(PressKey("NMLK"));
    }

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
    EXPECT_EQ(FilesIn(folder), filesBefore + (c.effect == kSnapshot ? 1 : 0)) << "snapshots written";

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
TEST_P(KeysTest, RepeatedMSwitchesTheMirrorsFromTheNextFrame) {
  StartScene(2, false);
  KaleidoscopeScene& scene = *driven.scene;
  ASSERT_TRUE(scene.mirrorsActive);
  const struct {
    int presses;
    bool mirrored;
  } steps[] = {{1, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& step : steps) {
    for (int i = 0; i < step.presses; ++i) {
      ASSERT_NO_FATAL_FAILURE(PressKey(KeyM()));
    }
    driven.RenderAt(now += 40);
    EXPECT_EQ(scene.mirrorsActive, step.mirrored) << "after " << step.presses << " presses";
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, KeysTest, testing::ValuesIn(EveryModeAndLayout()), KeyPassName);

}  // namespace
