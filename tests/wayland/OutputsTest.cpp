// Full screen under a headless sway of several outputs, with DISPLAY unset:
// each output shows the whole picture, centred on it with its logo strip,
// and P saves the first output's picture under its size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/snapshot/PngInspect.h"
#include "tests/support/MonitorPicture.h"
#include "tests/wayland/BackendSession.h"
#include "tests/wayland/CompositorPicture.h"
#include "tests/wayland/CompositorRun.h"

namespace {

struct Layout {
  const char* name;
  // The first output, then the others side by side to its right.
  std::vector<MonitorSpec> outputs;
};

// Outputs of one size beside one of another: the program draws a picture
// once per size and copies it to the others.
const Layout kLayouts[] = {
    {"TwoOfDifferentSizes", {{"HEADLESS-1", 0, 0, 800, 600, true}, {"HEADLESS-2", 800, 0, 640, 480, false}}},
    {"ThreeTwoOfThemAlike",
     {{"HEADLESS-1", 0, 0, 640, 480, true},
      {"HEADLESS-2", 640, 0, 640, 480, false},
      {"HEADLESS-3", 1280, 0, 800, 600, false}}},
};

// A PNG file's pixels as the monitor readers take them; none when it
// cannot be read.
ScreenPixels ScreenFromPng(const std::string& path) {
  DecodedPng png;
  if (!DecodePng(path, &png)) return {};
  return {static_cast<int>(png.width), static_cast<int>(png.height), std::move(png.rgb)};
}

MonitorSpec AtOrigin(MonitorSpec output) {
  output.x = 0;
  output.y = 0;
  return output;
}

// One output as grim reads it, the monitor at its own origin.
MonitorPicture ReadOutput(CompositorRun& run, const MonitorSpec& output, int* width, int* height) {
  const std::string path = run.program.workingDirectory() + "/../" + output.name + ".png";
  unlink(path.c_str());
  if (!run.compositor.Screenshot(path, output.name)) return {};
  const ScreenPixels screen = ScreenFromPng(path);
  *width = screen.width;
  *height = screen.height;
  if (screen.width != output.width || screen.height != output.height) return {};
  return Read(screen, AtOrigin(output));
}

class WaylandOutputs : public testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(WaylandOutputs, EachOutputShowsACentredPictureWithItsLogoAndPSavesTheFirsts) {
  if (!WaylandBackendBuilt()) GTEST_SKIP() << "built without Wayland";
  const Layout& layout = GetParam();
  HeadlessCompositor::Options options;
  options.width = layout.outputs[0].width;
  options.height = layout.outputs[0].height;
  for (size_t i = 1; i < layout.outputs.size(); ++i) {
    options.moreOutputs.push_back({layout.outputs[i].width, layout.outputs[i].height});
  }
  CompositorRun run;
  ASSERT_TRUE(run.Start(options, CompositorRun::Path::kWayland)) << run.Report();
  ASSERT_TRUE(run.compositor.WaitForView(run.program.pid(), kProgramWindowTimeoutMs)) << run.Report();

  for (const MonitorSpec& output : layout.outputs) {
    MonitorPicture picture;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(WaitUntil(kProgramWindowTimeoutMs,
                          [&] {
                            picture = ReadOutput(run, output, &width, &height);
                            return Centred(picture, AtOrigin(output)) || run.program.WaitForExit(0);
                          }))
        << output.name << " " << output.width << "x" << output.height << " read as " << width << "x" << height
        << ": " << picture << "\n"
        << run.Report();
  }

  const MonitorSpec& first = layout.outputs[0];
  const std::string path = run.program.workingDirectory() + "/" + SnapshotName(first.width, first.height);
  ASSERT_TRUE(run.compositor.PressKey("p"));
  EXPECT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return PngComplete(path); }))
      << "no snapshot of the first output's size\n"
      << run.Report();
  const ScreenPixels snapshot = ScreenFromPng(path);
  EXPECT_EQ(snapshot.width, first.width);
  EXPECT_EQ(snapshot.height, first.height);
  const MonitorPicture saved = Read(snapshot, AtOrigin(first));
  EXPECT_TRUE(Centred(saved, AtOrigin(first))) << "the snapshot: " << saved;

  ASSERT_TRUE(run.compositor.PressKey("Escape"));
  ASSERT_TRUE(run.program.WaitForExit(kProgramReactionTimeoutMs)) << run.Report();
  EXPECT_EQ(run.program.exitCode(), 0);
  EXPECT_EQ(run.program.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, WaylandOutputs, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.name);
                         });
