// A scene that draws its picture on several places of one window, as a
// full-screen window does on several monitors: each place shows the frame
// that a window of the place's size alone shows at the same seed and clock
// (to the bit at the window's top-left corner, where that window has it;
// elsewhere llvmpipe's interpolation rounds with the place and a channel
// may be one step off), places of one size show the same pixels, the rest
// of the window stays black, and the snapshot is the first place's to the
// bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/snapshot/PngInspect.h"
#include "tests/snapshot/TempWorkingDirectory.h"
#include "tests/sprites/Frame.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/GlTestWindow.h"

namespace {

constexpr int64_t kCalendar = 1001;

struct Layout {
  const char* name;
  int width;
  int height;
  std::vector<PictureRect> places;  // window pixels from the top-left corner
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {
    {"two_equal_side_by_side", 640, 240, {{0, 0, 320, 240}, {320, 0, 320, 240}}},
    // The smaller one primary and on the right, its top edge level with the
    // other's: its picture sits low in OpenGL's rows.
    {"smaller_primary_on_the_right", 520, 240, {{320, 0, 200, 150}, {0, 0, 320, 240}}},
    {"three_in_a_row", 600, 150, {{200, 0, 200, 150}, {0, 0, 200, 150}, {400, 0, 200, 150}}},
    {"one_above_the_other", 320, 400, {{0, 0, 320, 240}, {40, 240, 200, 160}}},
    // One monitor on a larger screen: the rest of the screen is no one's.
    {"one_monitor_inside_the_screen", 400, 300, {{50, 20, 300, 200}}},
};

// The frames a test draws: four seconds from the scene's start, sprites
// reborn and a drift cycle under way.
void RenderFrames(DrivenScene& driven) {
  for (int64_t ms = 0; ms <= 4000; ms += 250) driven.RenderAt(ms);
}

Frame ReadFrame(const GlTestWindow& window) {
  return {window.width(), window.height(), window.ReadBackBuffer()};
}

// What a window of the place's size alone shows after the same frames.
Frame AloneFrame(int width, int height) {
  GlTestWindow window;
  EXPECT_TRUE(window.Open(width, height));
  DrivenScene driven;
  driven.Create(width, height, kCalendar);
  RenderFrames(driven);
  Frame frame = ReadFrame(window);
  driven.Release();
  return frame;
}

// How far the window's frame inside `place` is from `other`, read at
// (otherX, otherY) from the bottom-left corner of its own frame.
struct Difference {
  int pixels = 0;  // pixels with any channel off
  int worst = 0;   // the largest step of a channel
};

Difference Compare(const Frame& desk, const PictureRect& place, const Frame& other, int otherX, int otherY) {
  Difference difference;
  const int bottom = desk.height - place.y - place.height;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      const uint8_t* a = desk.At(place.x + x, bottom + y);
      const uint8_t* b = other.At(otherX + x, otherY + y);
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
      difference.pixels += worst > 0;
      difference.worst = std::max(difference.worst, worst);
    }
  }
  return difference;
}

bool Inside(const std::vector<PictureRect>& places, int x, int yFromTop) {
  for (const PictureRect& p : places) {
    if (x >= p.x && x < p.x + p.width && yFromTop >= p.y && yFromTop < p.y + p.height) return true;
  }
  return false;
}

// Pixels outside every place that are not black.
int LitPixelsOutside(const Frame& desk, const std::vector<PictureRect>& places) {
  int lit = 0;
  for (int y = 0; y < desk.height; ++y) {
    for (int x = 0; x < desk.width; ++x) {
      const uint8_t* p = desk.At(x, y);
      if (!Inside(places, x, desk.height - 1 - y) && (p[0] | p[1] | p[2]) != 0) ++lit;
    }
  }
  return lit;
}

// Pixels not black anywhere: a place that shows nothing is a fault too.
int LitPixels(const Frame& frame) {
  int lit = 0;
  for (size_t i = 0; i < frame.rgba.size(); i += 4)
    lit += (frame.rgba[i] | frame.rgba[i + 1] | frame.rgba[i + 2]) != 0;
  return lit;
}

// The one snapshot that SaveSnapshot writes for the current scene, decoded.
bool SnapshotOf(KaleidoscopeScene* scene, std::string* name, DecodedPng* decoded) {
  TempWorkingDirectory folder;
  snapshotCounter = 0;
  SaveSnapshot(scene);
  *name = folder.Listing();
  return DecodePng(folder.path() + "/" + *name, decoded);
}

class PlacedPicturesGlTest : public testing::TestWithParam<Layout> {
 protected:
  void TearDown() override {
    driven.Release();
    window.Close();
  }

  // The layout's window after the frames, drawn with its places.
  void RenderDesk(const Layout& layout) {
    ASSERT_TRUE(window.Open(layout.width, layout.height));
    KeepGlDriverLoaded();
    driven.Create(layout.width, layout.height, kCalendar);
    driven.scene->SetPictures(layout.places.data(), static_cast<int>(layout.places.size()));
    RenderFrames(driven);
  }

  GlTestWindow window;
  DrivenScene driven;
};

}  // namespace

TEST_P(PlacedPicturesGlTest, EachPlaceShowsTheFrameOfAWindowOfItsSizeAndTheRestStaysBlack) {
  const Layout& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(RenderDesk(layout));
  const Frame desk = ReadFrame(window);
  driven.Release();
  window.Close();

  EXPECT_EQ(LitPixelsOutside(desk, layout.places), 0);
  for (const PictureRect& place : layout.places) {
    const Frame alone = AloneFrame(place.width, place.height);
    ASSERT_GT(LitPixels(alone), place.width * place.height / 20) << "the reference shows no picture";
    const Difference difference = Compare(desk, place, alone, 0, 0);
    const std::string where = std::to_string(place.width) + "x" + std::to_string(place.height) + "+" +
                              std::to_string(place.x) + "+" + std::to_string(place.y);
    EXPECT_LE(difference.worst, 1) << where;
    // Rounding touches a pixel here and there, never a region.
    EXPECT_LT(difference.pixels, place.width * place.height / 200) << where;
    if (place.x == 0 && place.y == 0) {
      EXPECT_EQ(difference.pixels, 0) << where;
    }
  }
}

TEST_P(PlacedPicturesGlTest, PlacesOfOneSizeShowTheSamePixels) {
  const Layout& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(RenderDesk(layout));
  const Frame desk = ReadFrame(window);
  for (size_t i = 0; i < layout.places.size(); ++i) {
    for (size_t j = i + 1; j < layout.places.size(); ++j) {
      const PictureRect& a = layout.places[i];
      const PictureRect& b = layout.places[j];
      if (a.width != b.width || a.height != b.height) continue;
      EXPECT_EQ(Compare(desk, a, desk, b.x, desk.height - b.y - b.height).pixels, 0)
          << "places " << i << " and " << j;
    }
  }
}

TEST_P(PlacedPicturesGlTest, TheSnapshotIsTheFirstPlacesPictureUnderItsSize) {
  const Layout& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(RenderDesk(layout));
  std::string deskName;
  DecodedPng deskPicture;
  ASSERT_TRUE(SnapshotOf(driven.scene.get(), &deskName, &deskPicture)) << deskName;
  driven.Release();
  window.Close();

  const PictureRect& primary = layout.places[0];
  const std::string expected = SnapshotName(primary.width, primary.height);
  EXPECT_EQ(deskName, expected);

  ASSERT_TRUE(window.Open(primary.width, primary.height));
  driven.Create(primary.width, primary.height, kCalendar);
  RenderFrames(driven);
  std::string aloneName;
  DecodedPng alonePicture;
  ASSERT_TRUE(SnapshotOf(driven.scene.get(), &aloneName, &alonePicture)) << aloneName;
  EXPECT_EQ(aloneName, expected);
  ASSERT_EQ(deskPicture.width, alonePicture.width);
  ASSERT_EQ(deskPicture.height, alonePicture.height);
  EXPECT_TRUE(deskPicture.rgb == alonePicture.rgb) << "the snapshots' pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlacedPicturesGlTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });

// A window that goes back to one picture over the whole of it (a monitor
// unplugged) draws as one that never had places: the last place's viewport
// and projection are not left behind.
TEST(PlacedPicturesGoneGlTest, OnePictureOverTheWholeWindowAgainDrawsAsBefore) {
  const Frame alone = AloneFrame(320, 240);

  GlTestWindow window;
  ASSERT_TRUE(window.Open(320, 240));
  DrivenScene driven;
  driven.Create(320, 240, kCalendar);
  const PictureRect split[] = {{0, 0, 160, 240}, {160, 0, 160, 240}};
  driven.scene->SetPictures(split, 2);
  for (int64_t ms = 0; ms < 2000; ms += 250) driven.RenderAt(ms);
  const PictureRect whole = {0, 0, 320, 240};
  driven.scene->SetPictures(&whole, 1);
  for (int64_t ms = 2000; ms <= 4000; ms += 250) driven.RenderAt(ms);
  const Frame after = ReadFrame(window);
  driven.Release();

  EXPECT_EQ(Compare(after, whole, alone, 0, 0).pixels, 0);
}
