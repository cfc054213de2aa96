// The monitors as the layer reports them through EnumDisplayMonitors and
// GetMonitorInfo, made with xrandr on the test's Xvfb (1024x768) as a user
// makes them, and their changes as WM_DISPLAYCHANGE.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"
#include "tests/support/FakeWindowManager.h"
#include "tests/support/Monitors.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/WaitUntil.h"

// RECT is the layer's own, in the global namespace, where lookup finds these.
static bool operator<(const RECT& a, const RECT& b) {
  // An order for std::sort only, by left edge first: of the layout 'three', {0, 0, 341, 768} goes
  // before {341, 0, 682, 768}.
  return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}
// Both EXPECT_EQ on a single RECT and the comparison of whole vectors of them rest on this.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Failures print a rectangle as size and place: {512, 0, 1024, 768} reads 512x768+512+0.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << r.right - r.left << "x" << r.bottom - r.top << "+" << r.left << "+" << r.top;
}

namespace {

// What one callback was given, beside what GetMonitorInfo said of the same handle during that
// callback, so that a test can compare the two.
struct Enumerated {
  RECT rect;
  MONITORINFO info;
  BOOL infoRead;
};

// The LPARAM carries the address of Enumerate's vector, which outlives the call because the
// enumeration runs the callback before it returns.
BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
  Enumerated each = {*rect, {}, FALSE};
  // Must be set before the call: GetMonitorInfo refuses a structure whose cbSize is unset.
  each.info.cbSize = sizeof each.info;
  each.infoRead = GetMonitorInfo(monitor, &each.info);
  reinterpret_cast<std::vector<Enumerated>*>(data)->push_back(each);
  // TRUE asks for the next monitor; FALSE would end the enumeration here.
  return TRUE;
}

std::vector<Enumerated> Enumerate() {
  std::vector<Enumerated> monitors;
  EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&monitors)));
  return monitors;
}

// Right and bottom lie one past the last pixel: a monitor 512 wide at x 512 gives left 512 and
// right 1024.
RECT RectOf(const MonitorSpec& m) { return {m.x, m.y, m.x + m.width, m.y + m.height}; }

std::string TestDisplay() { return std::getenv("DISPLAY"); }

struct Layout {
  const char* name;
  std::vector<MonitorSpec> monitors;  // none: the server's own
  RECT primary;
  // In any order: the test sorts both sides before it compares them.
  std::vector<RECT> others;
};

// GoogleTest finds this by its name and prints the layout's name for the parameter instead of its
// raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

// The monitors of each layout fill the 1024 pixels of the screen's width, so 'three' has widths of
// 341, 341 and 342. In 'a_clone' B and C share a rectangle: three monitors are made, but one
// primary and one other are expected.
const Layout kLayouts[] = {
    {"the_servers_own", {}, {0, 0, 1024, 768}, {}},
    {"two_equal",
     {{"A", 0, 0, 512, 768, true}, {"B", 512, 0, 512, 768, false}},
     {0, 0, 512, 768},
     {{512, 0, 1024, 768}}},
    {"smaller_primary_second",
     {{"A", 0, 0, 640, 768, false}, {"B", 640, 0, 384, 300, true}},
     {640, 0, 1024, 300},
     {{0, 0, 640, 768}}},
    {"three",
     {{"A", 0, 0, 341, 768, false}, {"B", 341, 0, 341, 768, false}, {"C", 682, 0, 342, 768, true}},
     {682, 0, 1024, 768},
     {{0, 0, 341, 768}, {341, 0, 682, 768}}},
    // Two monitors showing the same pixels are one place for a picture.
    {"a_clone",
     {{"A", 0, 0, 512, 768, false}, {"B", 512, 0, 512, 768, false}, {"C", 512, 0, 512, 768, true}},
     {512, 0, 1024, 768},
     {{0, 0, 512, 768}}},
};

class MonitorsTest : public ShellFixture, public testing::WithParamInterface<Layout> {
 protected:
  // Takes away what Make recorded, so a test that removes a monitor itself must also drop it from
  // `made`.
  void TearDown() override {
    // The binary's cases share one server when run by hand.
    for (const MonitorSpec& monitor : made) RemoveMonitor(TestDisplay(), monitor.name);
    ShellFixture::TearDown();
  }

  // A failed assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop as well.
  void Make(const std::vector<MonitorSpec>& monitors) {
    ASSERT_TRUE(SetMonitors(TestDisplay(), monitors)) << "xrandr --setmonitor failed";
    made.insert(made.end(), monitors.begin(), monitors.end());
  }

  // The messages of the window until one is `message`, or 10 s have gone.
  std::vector<MSG> MessagesUntil(UINT message) {
    // Gathered over all the polls, since each one takes the messages away from the fixture. When
    // time runs out the list comes back without the message, so callers check it with Has or a
    // search.
    std::vector<MSG> all;
    WaitUntil(10000, [&] {
      for (const MSG& each : TakeMessages()) all.push_back(each);
      return std::any_of(all.begin(), all.end(), [&](const MSG& m) { return m.message == message; });
    });
    return all;
  }

  static bool Has(const std::vector<MSG>& messages, UINT message) {
    return std::any_of(messages.begin(), messages.end(), [&](const MSG& m) { return m.message == message; });
  }

  std::vector<MonitorSpec> made;
};

// The TEST_P cases get a suite of their own, apart from the TEST_F cases of MonitorsTest, which
// have no parameter to read.
class MonitorLayoutsTest : public MonitorsTest {};

}  // namespace

TEST_P(MonitorLayoutsTest, ThePrimaryComesFirstAndEachMonitorOnce) {
  const Layout& layout = GetParam();
  ASSERT_NO_FATAL_FAILURE(Make(layout.monitors));
  const std::vector<Enumerated> monitors = Enumerate();
  // Checked before monitors[0] is read; the one added is the primary, which `others` leaves out.
  ASSERT_EQ(monitors.size(), layout.others.size() + 1);
  EXPECT_EQ(monitors[0].rect, layout.primary);
  std::vector<RECT> others;
  for (size_t i = 0; i < monitors.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "monitor " << i);
    ASSERT_TRUE(monitors[i].infoRead);
    EXPECT_EQ(monitors[i].info.rcMonitor, monitors[i].rect);
    // The work area is the whole monitor: no room is taken off for panels.
    EXPECT_EQ(monitors[i].info.rcWork, monitors[i].rect);
    EXPECT_EQ(monitors[i].info.dwFlags, i == 0 ? MONITORINFOF_PRIMARY : 0u);
    if (i > 0) others.push_back(monitors[i].rect);
  }
  std::vector<RECT> expected = layout.others;
  // Only the primary's place is fixed, so the rest are compared as sorted lists.
  std::sort(others.begin(), others.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(others, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MonitorLayoutsTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                           // GoogleTest takes only letters, digits and underscores in such a name,
                           // and each must be unique; hence the underscores in kLayouts.
                           return std::string(info.param.name);
                         });

TEST_F(MonitorsTest, HandlesHoldUntilTheNextEnumerationAndOnlyTheWholeDesktopIsEnumerated) {
  HMONITOR first = nullptr;
  auto keepFirst = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
    *reinterpret_cast<HMONITOR*>(data) = monitor;
    // Stops after the first monitor, and the layer's call is still expected to return TRUE.
    return FALSE;
  };
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, keepFirst, reinterpret_cast<LPARAM>(&first)));
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  // The handle is used after the enumeration has returned, and must still be known.
  EXPECT_TRUE(GetMonitorInfo(first, &info));
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(uintptr_t{99}), &info)) << "no such monitor";
  MONITORINFO unsized = {};
  EXPECT_FALSE(GetMonitorInfo(first, &unsized)) << "cbSize unset";
  // A clip rectangle asks for a part of the desktop, which the layer answers with FALSE.
  const RECT clip = {0, 0, 10, 10};
  EXPECT_FALSE(EnumDisplayMonitors(nullptr, &clip, keepFirst, reinterpret_cast<LPARAM>(&first)));
}

TEST_F(MonitorsTest, AFullScreenWindowIsToldOfAMonitorAddedAndRemoved) {
  ASSERT_NO_FATAL_FAILURE(MakeWindow(1));
  ASSERT_EQ(Enumerate().size(), 1u);
  // Drops what making the window brought, so that a WM_DISPLAYCHANGE found later comes from the
  // change of monitors.
  TakeMessages();

  const MonitorSpec second = {"SECOND", 512, 0, 512, 768, false};
  ASSERT_NO_FATAL_FAILURE(Make({{"FIRST", 0, 0, 512, 768, true}, second}));
  EXPECT_TRUE(Has(MessagesUntil(WM_DISPLAYCHANGE), WM_DISPLAYCHANGE))
      << "no WM_DISPLAYCHANGE for the new monitor";
  const std::vector<Enumerated> two = Enumerate();
  ASSERT_EQ(two.size(), 2u);
  // FIRST is the primary and so takes index 0, which leaves index 1 to SECOND.
  EXPECT_EQ(two[1].rect, RectOf(second));

  ASSERT_TRUE(RemoveMonitor(TestDisplay(), "SECOND"));
  // SECOND was made last, so it is the last entry; TearDown then removes only FIRST.
  made.pop_back();
  EXPECT_TRUE(Has(MessagesUntil(WM_DISPLAYCHANGE), WM_DISPLAYCHANGE))
      << "no WM_DISPLAYCHANGE for the gone monitor";
  const std::vector<Enumerated> one = Enumerate();
  ASSERT_EQ(one.size(), 1u);
  // FIRST stays as a monitor of half the screen; the server's own 1024x768 does not come back
  // while it exists. The parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(one[0].rect, (RECT{0, 0, 512, 768}));
}

// Xvfb's screen can shrink below its output's mode and grow back to it;
// xrandr then fails to fit the output in, which is of no concern here.
TEST_F(MonitorsTest, AWindowThatCoveredTheScreenFollowsItsSizeWithoutAWindowManager) {
  ASSERT_NO_FATAL_FAILURE(MakeWindow(1));
  Enumerate();
  TakeMessages();
  // A connection of the test's own, so the size read is the one the server holds and not what the
  // layer believes.
  Display* client = XOpenDisplay(nullptr);
  ASSERT_NE(client, nullptr);
  const Window native = platform::x11::NativeWindowForTest(window.hwnd);
  auto nativeSize = [&] {
    XWindowAttributes attributes = {};
    XGetWindowAttributes(client, native, &attributes);
    return std::make_pair(attributes.width, attributes.height);
  };

  // Shrinks and then grows back, which also leaves the server at 1024x768 for the cases after this
  // one.
  for (const auto& size : {std::make_pair(800, 600), std::make_pair(1024, 768)}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    RunXrandr(TestDisplay(), {"--fb", std::to_string(size.first) + "x" + std::to_string(size.second)});
    const std::vector<MSG> messages = MessagesUntil(WM_DISPLAYCHANGE);
    auto change = std::find_if(messages.begin(), messages.end(),
                               [](const MSG& m) { return m.message == WM_DISPLAYCHANGE; });
    ASSERT_NE(change, messages.end()) << "no WM_DISPLAYCHANGE";
    // The message packs the new size into lParam, width in the low word and height in the high
    // one: 800 and 600 in the first pass.
    EXPECT_EQ(LOWORD(change->lParam), size.first);
    EXPECT_EQ(HIWORD(change->lParam), size.second);
    // Polled, as the window's new size may reach the server later than the message reaches the
    // test.
    EXPECT_TRUE(WaitUntil(10000, [&] { return nativeSize() == size; })) << "the window kept its size";
    RECT desktop = {};
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    EXPECT_EQ(desktop, (RECT{0, 0, size.first, size.second}));
  }
  XCloseDisplay(client);
}

namespace {

// The layer's requests so far reach the server before the manager reads
// what they sent it.
void ServeWhatTheLayerSent(FakeWindowManager& manager, Window native) {
  // Waits for the server to have handled the layer's requests; False leaves the events that have
  // arrived in the layer's queue instead of discarding them.
  XSync(platform::x11::Connection(), False);
  manager.Serve(native);
}

}  // namespace

TEST_F(MonitorsTest, AFullScreenWindowAsksTheWindowManagerToSpanEveryMonitor) {
  // The smaller one on the right: one answer for each edge but the top.
  ASSERT_NO_FATAL_FAILURE(Make({{"LEFT", 0, 0, 512, 768, false}, {"RIGHT", 512, 0, 512, 300, true}}));
  // Set up before the window, so that the layer can find the manager and its hint when it makes
  // the window.
  FakeWindowManager manager({/*spansMonitors=*/true});
  ASSERT_NO_FATAL_FAILURE(MakeWindow(1));
  const Window native = platform::x11::NativeWindowForTest(window.hwnd);
  ASSERT_TRUE(WaitUntil(10000, [&] { return manager.Serve(native); })) << "never asked to be mapped";
  ServeWhatTheLayerSent(manager, native);
  ASSERT_EQ(manager.spanMessages.size(), 1u);
  // Five numbers: the monitors that give the top, bottom, left and right edges, then the source of
  // the request.
  const std::vector<long>& edges = manager.spanMessages[0];
  // The numbers are Xinerama's screens, RandR's monitors in its own order.
  int count = 0;
  // True asks for active monitors only; edges[0] to edges[3] index this list.
  XRRMonitorInfo* list =
      XRRGetMonitors(manager.display(), DefaultRootWindow(manager.display()), True, &count);
  ASSERT_EQ(count, 2);
  // Must pass before the numbers are used as indices into the list.
  for (int i = 0; i < 4; ++i) ASSERT_LT(edges[i], count) << "edge " << i;
  EXPECT_EQ(list[edges[0]].y, 0) << "top";
  // Only LEFT can satisfy this, since RIGHT ends at 300; the right edge in turn needs RIGHT, at
  // 512 + 512 = 1024.
  EXPECT_EQ(list[edges[1]].y + list[edges[1]].height, 768) << "bottom";
  EXPECT_EQ(list[edges[2]].x, 0) << "left";
  EXPECT_EQ(list[edges[3]].x + list[edges[3]].width, 1024) << "right";
  EXPECT_EQ(edges[4], 1) << "from an application";
  XRRFreeMonitors(list);
}

// Each pass lacks one of the two conditions for a span: the first has the hint but one monitor,
// the second two monitors but no hint.
TEST_F(MonitorsTest, NoSpanIsAskedOfOneMonitorOrOfAWindowManagerWithoutTheHint) {
  for (const bool twoMonitors : {false, true}) {
    SCOPED_TRACE(twoMonitors ? "two monitors, no hint" : "one monitor, the hint");
    if (twoMonitors) {
      ASSERT_NO_FATAL_FAILURE(Make({{"LEFT", 0, 0, 512, 768, true}, {"RIGHT", 512, 0, 512, 768, false}}));
    }
    FakeWindowManager manager({/*spansMonitors=*/!twoMonitors});
    ASSERT_NO_FATAL_FAILURE(MakeWindow(1));
    const Window native = platform::x11::NativeWindowForTest(window.hwnd);
    ASSERT_TRUE(WaitUntil(10000, [&] { return manager.Serve(native); })) << "never asked to be mapped";
    ServeWhatTheLayerSent(manager, native);
    // Means something only after the sync above: without it the list could be empty because a
    // request was still on its way.
    EXPECT_TRUE(manager.spanMessages.empty());
    // The next pass needs a new window, made under its own manager and with two monitors in place.
    DestroyGlWindow(window);
  }
}
