// A window's states (full screen, above the others) reach its window
// manager even when the manager only hears of the window after they were
// set and writes its own over them at the map: once mapped, the window asks
// again for what its _NET_WM_STATE lacks, and only for that.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"
#include "tests/support/FakeWindowManager.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/WaitUntil.h"

namespace {

class WindowManagerStatesTest : public ShellFixture {
 protected:
  // Maps the window through `manager`, lets the layer read what the map
  // brought, and has the manager read what the layer then sent: each step
  // waits for the one before through the server's answers, not for time.
  void MapAndSettle(FakeWindowManager& manager, Window native) {
    ASSERT_TRUE(WaitUntil(10000, [&] {
      TakeMessages();
      return manager.Serve(native);
    })) << "never asked to be mapped";
    Display* layer = platform::x11::Connection();
    XSync(layer, False);
    TakeMessages();
    XSync(layer, False);
    manager.Serve(native);
  }

  bool Added(const FakeWindowManager& manager, const char* state) {
    const Atom atom = XInternAtom(manager.display(), state, False);
    return std::count(manager.addedStates.begin(), manager.addedStates.end(), atom) == 1;
  }
};

TEST_F(WindowManagerStatesTest, AMappedWindowAsksOnceForTheStatesItsManagerLacks) {
  const struct {
    const char* name;
    int fullscreen;
    bool writesStatesOver;
    bool asksForThem;
  } cases[] = {
      {"full screen, a manager that kept its states", 1, false, false},
      {"full screen, a manager that wrote over them", 1, true, true},
      {"windowed, a manager that wrote over them", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowManager::Options options;
    options.writesStatesOverOnMap = c.writesStatesOver;
    FakeWindowManager manager(options);
    ASSERT_NO_FATAL_FAILURE(MakeWindow(c.fullscreen));
    const Window native = platform::x11::NativeWindowForTest(window.hwnd);
    ASSERT_NO_FATAL_FAILURE(MapAndSettle(manager, native));
    if (c.asksForThem) {
      EXPECT_TRUE(Added(manager, "_NET_WM_STATE_FULLSCREEN"));
      EXPECT_TRUE(Added(manager, "_NET_WM_STATE_ABOVE"));
      EXPECT_EQ(manager.addedStates.size(), 2u);
    } else {
      EXPECT_TRUE(manager.addedStates.empty()) << manager.addedStates.size() << " states asked for";
    }
    DestroyGlWindow(window);
    TakeMessages();
  }
}

}  // namespace
