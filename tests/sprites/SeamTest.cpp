#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "scene/PatternTransition.h"
#include "sprites/SpriteLayer.h"
#include "tests/sprites/GlSceneFixture.h"
#include "tests/sprites/TestTextures.h"

// The mirrored copies of the wedge must meet without a seam: along every
// wedge boundary no run of pixels may be darker than the picture on both
// sides of the line, as it is where both neighbouring copies leave a pixel
// undrawn.

namespace {

constexpr int64_t kCalendar = 1001;
constexpr int kDarker = 24;        // levels below both sides of the line
constexpr int kLongestRun = 2;     // darker pixels in a row that may be content
constexpr double kInnermost = 16;  // px; nearer the centre the boundaries crowd

int Level(const uint8_t* pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3; }

struct Seam {
  int length = 0;
  double angle = 0;  // degrees, of the boundary it lies on
  int x = 0, y = 0;  // where it ends
};

// Walks the boundary ray from the picture's centre at `degrees`, one pixel a
// step along its major axis. At each step the pixel whose centre lies
// nearest the line is compared with its neighbours on both sides of it.
Seam LongestSeamOnRay(const Frame& frame, double degrees) {
  const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
  const bool alongX = std::abs(c) >= std::abs(s);
  const double major = alongX ? c : s, minor = alongX ? s : c;
  const double centreMajor = (alongX ? frame.width : frame.height) / 2.0;
  const double centreMinor = (alongX ? frame.height : frame.width) / 2.0;
  const int majorSize = alongX ? frame.width : frame.height;
  const int minorSize = alongX ? frame.height : frame.width;
  auto at = [&](int m, int n) { return alongX ? frame.At(m, n) : frame.At(n, m); };

  Seam longest, run;
  const int direction = major > 0 ? 1 : -1;
  for (int m = static_cast<int>(std::floor(centreMajor)) +
               direction * static_cast<int>(kInnermost * std::abs(major));
       m >= 0 && m < majorSize; m += direction) {
    const double t = (m + 0.5 - centreMajor) / major;
    const int n = static_cast<int>(std::floor(centreMinor + t * minor));
    if (n < 1 || n + 1 >= minorSize) break;
    const int sides = std::min(Level(at(m, n - 1)), Level(at(m, n + 1)));
    if (sides - Level(at(m, n)) > kDarker) {
      ++run.length;
      run.x = alongX ? m : n;
      run.y = alongX ? n : m;
      if (run.length > longest.length) longest = run;
    } else {
      run.length = 0;
    }
  }
  longest.angle = degrees;
  return longest;
}

// The longest seam over all boundaries of a pattern that fills the circle:
// the rays at 270 + k·a degrees.
Seam LongestSeam(const Frame& frame, const MirrorPattern& pattern) {
  Seam longest;
  for (int k = 0; k < pattern.wedgeCount; ++k) {
    const Seam seam = LongestSeamOnRay(frame, 270.0 + k * double(pattern.wedgeAngle));
    if (seam.length > longest.length) longest = seam;
  }
  return longest;
}

struct Size {
  int width, height;
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class SeamTest : public GlSceneFixture, public testing::WithParamInterface<Size> {};

}  // namespace

// Every size parity: on the pixel grid the wedges' centre is a pixel corner,
// a pixel centre or the middle of a pixel edge, and so the diagonals or the
// middle row or column run through pixel centres.
TEST_P(SeamTest, MirroredCopiesMeetWithoutADarkLine) {
  const Size size = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenScene(size.width, size.height, kCalendar));
  // Sprites without hard edges on a smooth picture: a dark line one pixel
  // wide can only be a seam.
  const GLuint atlas = MakeSoftTileAtlas();
  for (int pattern = 0; pattern < 8; ++pattern) {
    // Each pattern from a fresh scene of the same seed, at clock 0.
    driven.Create(size.width, size.height, kCalendar);
    scene = driven.scene.get();
    scene->layer->textures->atlas.glName = atlas;
    scene->SelectPattern(pattern, false);
    const MirrorPattern& drawn = scene->patterns[pattern];
    SCOPED_TRACE(testing::Message() << drawn.wedgeCount << " wedges");
    // Ten seconds of the scene, so that sprites have crossed the boundaries
    // at many places. Each frame starts on this pattern with no transition
    // running, whatever the seed's drift selected before: a selection inside
    // the frame starts its transition at the frame's own time, which draws
    // the angle it starts from, this pattern's.
    for (int64_t ms = 0; ms <= 10000; ms += 500) {
      scene->SelectPattern(pattern, false);
      patternTransition.active = false;
      RenderAt(ms);
      const MirrorPattern& shown =
          patternTransition.active ? patternTransition.scratch : *scene->currentPattern;
      ASSERT_EQ(shown.wedgeAngle, drawn.wedgeAngle) << "at " << ms << " ms the frame drew another angle";
      const Seam seam = LongestSeam(ReadFrame(), drawn);
      EXPECT_LE(seam.length, kLongestRun)
          << "at " << ms << " ms a dark line of " << seam.length << " px on the boundary at " << seam.angle
          << " degrees, ending at (" << seam.x << ", " << seam.y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeamTest,
                         testing::Values(Size{320, 240}, Size{321, 241}, Size{320, 241}, Size{321, 240}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
