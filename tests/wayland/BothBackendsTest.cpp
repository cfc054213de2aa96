// What the program does the same on X and on Wayland, one table run on both:
// the picture filling the screen with the kaleidoscope's symmetry and
// colours, each key's effect, and the snapshot P writes. X runs in a private
// Xvfb, Wayland under a headless sway with DISPLAY unset, so that there the
// program can only be a Wayland client.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/snapshot/PngInspect.h"
#include "tests/support/Bytes.h"
#include "tests/wayland/BackendSession.h"
#include "tests/wayland/CompositorPicture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Without its mirrors the picture is one wedge: far from mapping onto itself
// when turned.
constexpr double kWithoutMirrorsMismatch = 0.3;

bool WaitForPicture(BackendSession& session, const std::function<bool(const HostPicture&)>& done,
                    HostPicture* last) {
  return WaitUntil(kProgramReactionTimeoutMs, [&] {
    *last = session.Screen();
    return last->width > 0 && done(*last);
  });
}

// Waits until the file is complete, up to and including IEND.
bool WaitForSnapshot(const std::string& path) {
  return WaitUntil(kProgramReactionTimeoutMs, [&] { return PngComplete(path); });
}

std::string ChunkOrder(const std::string& path) {
  std::vector<PngChunk> chunks;
  if (!ReadPngChunks(path, &chunks)) return "";
  std::string order;
  for (size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0 && chunks[i].type == "IDAT" && chunks[i - 1].type == "IDAT") continue;
    order += (order.empty() ? "" : " ") + chunks[i].type;
  }
  return order;
}

struct Behaviour {
  const char* name;
  // Runs on the program showing its full-screen kaleidoscope; true when it
  // is to end with Escape afterwards.
  std::function<bool(BackendSession&)> check;
};

const Behaviour kBehaviours[] = {
    {"FillsTheScreenWithTheKaleidoscope",
     [](BackendSession& session) {
       HostPicture picture;
       EXPECT_TRUE(WaitForPicture(
           session,
           [](const HostPicture& p) {
             return p.width == kWidth && p.height == kHeight && ShowsKaleidoscope(p);
           },
           &picture))
           << Describe(picture);
       EXPECT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return session.ShowsFocusedWindow(true); }));
       return true;
     }},
    {"MTurnsTheMirrorsOffAndOn",
     [](BackendSession& session) {
       HostPicture picture;
       EXPECT_TRUE(session.PressKey("m"));
       EXPECT_TRUE(WaitForPicture(
           session, [](const HostPicture& p) { return BestWedgeTurnMismatch(p) > kWithoutMirrorsMismatch; },
           &picture))
           << "the picture kept its symmetry after M: " << BestWedgeTurnMismatch(picture);
       EXPECT_TRUE(session.PressKey("m"));
       EXPECT_TRUE(WaitForPicture(session, ShowsKaleidoscope, &picture)) << "the mirrors did not come back";
       return true;
     }},
    {"PWritesTheSnapshotOfTheScreen",
     [](BackendSession& session) {
       const std::string name = SnapshotName(kWidth, kHeight);
       const std::string path = session.program().workingDirectory() + "/" + name;
       EXPECT_TRUE(session.PressKey("p"));
       if (!WaitForSnapshot(path)) {
         ADD_FAILURE() << "P wrote no " << name;
         return true;
       }
       EXPECT_EQ(ChunkOrder(path), "IHDR tEXt tEXt zTXt IDAT IEND");
       const HostPicture snapshot = PictureFromPng(path);
       EXPECT_EQ(snapshot.width, kWidth);
       EXPECT_EQ(snapshot.height, kHeight);
       // A frame of the picture (the disc's box and symmetry vary from frame
       // to frame; the screen's checks wait for them): its colours.
       EXPECT_GT(DistinctColours(snapshot), 200) << Describe(snapshot);
       const PngcheckResult check = RunPngcheck(path);
       EXPECT_EQ(check.exitStatus, 0) << check.output;
       return true;
     }},
    {"F1LeavesFullScreenAndComesBack",
     [](BackendSession& session) {
       EXPECT_TRUE(session.PressKey("F1"));
       EXPECT_TRUE(WaitUntil(kProgramWindowTimeoutMs, [&] { return session.ShowsFocusedWindow(false); }))
           << "F1 did not leave full screen";
       EXPECT_TRUE(session.PressKey("F1"));
       EXPECT_TRUE(WaitUntil(kProgramWindowTimeoutMs, [&] { return session.ShowsFocusedWindow(true); }))
           << "F1 did not come back to full screen";
       HostPicture picture;
       EXPECT_TRUE(WaitForPicture(session, ShowsKaleidoscope, &picture));
       return true;
     }},
    {"AltF4Ends",
     [](BackendSession& session) {
       EXPECT_TRUE(session.PressKey("F4", {"alt"}));
       return false;
     }},
};

struct Case {
  Backend backend;
  const Behaviour* behaviour;
};

void PrintTo(const Case& c, std::ostream* out) { *out << BackendName(c.backend) << " " << c.behaviour->name; }

class BothBackends : public testing::TestWithParam<Case> {};

TEST_P(BothBackends, Agree) {
  const Case& c = GetParam();
  if (c.backend == Backend::kWayland && !WaylandBackendBuilt()) GTEST_SKIP() << "built without Wayland";
  BackendSession session(c.backend);
  BackendSession::Options options;
  options.width = kWidth;
  options.height = kHeight;
  ASSERT_TRUE(session.Start(options)) << session.Report();
  HostPicture picture;
  ASSERT_TRUE(WaitForPicture(session, ShowsKaleidoscope, &picture))
      << DistinctColours(picture) << " colours on the screen\n"
      << session.Report();

  if (c.behaviour->check(session)) {
    EXPECT_TRUE(session.PressKey("Escape"));
  }
  ASSERT_TRUE(session.program().WaitForExit(kProgramReactionTimeoutMs)) << "the program did not end\n"
                                                                        << session.Report();
  EXPECT_TRUE(session.program().exitedNormally());
  EXPECT_EQ(session.program().exitCode(), 0);
  EXPECT_EQ(session.program().StandardError(), "");
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Behaviour& behaviour : kBehaviours) {
    for (Backend backend : {Backend::kX, Backend::kWayland}) cases.push_back({backend, &behaviour});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BothBackends, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.behaviour->name) + "On" +
                                  BackendName(info.param.backend);
                         });

}  // namespace
