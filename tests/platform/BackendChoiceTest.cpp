// The choice of window system before WinMain: what the command line and the
// environment ask for, against what the build has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/select/BackendChoice.h"

namespace {

using platform::selection::BackendOrder;
using platform::selection::BackendRequest;
using platform::selection::ChooseBackendOrder;
using Names = std::vector<std::string>;

// Wayland stands before X here, and the error texts list the names in the same order: the case 'no
// such backend' looks for "built in: wayland, x11".
const Names kBoth = {"wayland", "x11"};
const Names kXOnly = {"x11"};
const Names kWaylandOnly = {"wayland"};

TEST(BackendChoice, OptionsAndEnvironmentGiveTheBackendsToTryInOrder) {
  struct Case {
    const char* name;
    // Filled by position: whether a host gave its window, the option's backend, ZINTARA_BACKEND's
    // value, then whether WAYLAND_DISPLAY and DISPLAY are set. An empty string means that nothing
    // was asked for.
    BackendRequest request;
    Names builtIn;
    // Empty with every error, but also without one: a Wayland-only build with no display set has
    // nothing to try, and that is not an error.
    Names tried;
    // True once the option or the variable names a backend, even one that is refused, and also
    // when a host's window needs an X that the build lacks.
    bool forced;
    // A part of the error's text; null when there is none.
    const char* error;
  };
  const Case cases[] = {
      {"nothing set: X alone", {false, "", "", false, false}, kBoth, {"x11"}, false, nullptr},
      {"both displays: Wayland, then X",
       {false, "", "", true, true},
       kBoth,
       {"wayland", "x11"},
       false,
       nullptr},
      {"WAYLAND_DISPLAY alone: no X to fall back to",
       {false, "", "", true, false},
       kBoth,
       {"wayland"},
       false,
       nullptr},
      {"DISPLAY alone: X", {false, "", "", false, true}, kBoth, {"x11"}, false, nullptr},
      {"a host's window is X's", {true, "", "", true, false}, kBoth, {"x11"}, false, nullptr},
      {"the option forces X", {false, "x11", "", true, false}, kBoth, {"x11"}, true, nullptr},
      {"the variable forces Wayland",
       {false, "", "wayland", false, false},
       kBoth,
       {"wayland"},
       true,
       nullptr},
      {"the option goes before the variable",
       {false, "x11", "wayland", true, false},
       kBoth,
       {"x11"},
       true,
       nullptr},
      {"X forced with a host", {true, "x11", "", false, false}, kBoth, {"x11"}, true, nullptr},
      {"Wayland forced with a host", {true, "wayland", "", true, false}, kBoth, {}, true, "host"},
      {"Wayland by the variable with a host",
       {true, "", "wayland", true, false},
       kBoth,
       {},
       true,
       "ZINTARA_BACKEND"},
      {"no such backend", {false, "gtk", "", false, false}, kBoth, {}, true, "built in: wayland, x11"},
      {"names are exact", {false, "X11", "", false, false}, kBoth, {}, true, "'X11'"},
      {"Wayland not built in", {false, "wayland", "", true, false}, kXOnly, {}, true, "built in: x11"},
      {"an X-only build ignores WAYLAND_DISPLAY",
       {false, "", "", true, false},
       kXOnly,
       {"x11"},
       false,
       nullptr},
      {"a Wayland-only build with nothing set",
       {false, "", "", false, false},
       kWaylandOnly,
       {},
       false,
       nullptr},
      {"a Wayland-only build and a host",
       {true, "", "", true, false},
       kWaylandOnly,
       {},
       true,
       "x11 is not built in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BackendOrder order = ChooseBackendOrder(c.request, c.builtIn);
    EXPECT_EQ(order.names, c.tried);
    EXPECT_EQ(order.forced, c.forced);
    // A null error demands an empty text, so an empty list that comes with an unexpected error
    // still fails its case.
    if (c.error) {
      EXPECT_NE(order.error.find(c.error), std::string::npos) << order.error;
    } else {
      EXPECT_EQ(order.error, "");
    }
  }
}

TEST(BackendChoice, TheBuildNamesXLastAndEachBackendOnce) {
  const Names& built = platform::selection::BuiltInBackends();
  // An assertion, because back() on an empty vector is undefined.
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.back(), "x11");
  for (size_t i = 0; i < built.size(); ++i) {
    // Each pair is compared once; with two backends that is the single pair (0, 1), and with one
    // the inner loop does not run.
    for (size_t j = i + 1; j < built.size(); ++j) EXPECT_NE(built[i], built[j]);
  }
}

}  // namespace
