#include "platform/select/Select.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/Backend.h"
#include "platform/x11/Connect.h"
#ifdef ZINTARA_WITH_WAYLAND
#include "platform/wayland/Connect.h"
#endif

namespace platform::selection {
namespace {

// One table per built-in backend, in BuiltInBackends' order: the subset
// keeps pointing at the one chosen.
subset::Backend& TableOf(const std::string& name) {
  static subset::Backend tables[2];
  const std::vector<std::string>& built = BuiltInBackends();
  const auto index = std::find(built.begin(), built.end(), name) - built.begin();
  return tables[index];
}

#ifdef ZINTARA_WITH_WAYLAND
// A Wayland run's message box: X's dialog where there is an X display to
// show it on (Xwayland, or a display beside), the text alone otherwise.
void ShowBoxThroughX(const subset::WindowRecord*, const char* text, const char* caption, bool exclamation) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) x11::ShowMessageBox(nullptr, text, caption, exclamation);
}
#endif

}  // namespace

bool ConnectBackend(const std::string& name, subset::Backend* table, std::string* failure) {
  std::string ignored;
  if (!failure) failure = &ignored;
  if (name == "x11") return x11::Connect(table, failure);
#ifdef ZINTARA_WITH_WAYLAND
  if (name == "wayland") {
    const bool connected = wayland::Connect(table, failure);
    table->showMessageBox = ShowBoxThroughX;
    return connected;
  }
#endif
  *failure = name + " is not built in";
  return false;
}

bool ChooseBackend(const BackendOrder& order) {
  std::vector<std::string> failures;
  for (const std::string& name : order.names) {
    subset::Backend& table = TableOf(name);
    std::string failure;
    const bool connected = ConnectBackend(name, &table, &failure);
    subset::UseBackend(table);
    if (connected) return true;
    failures.push_back(failure);
  }
  // Passed over quietly while another could answer; with none left, each
  // tried says why (a forced one is the only one tried).
  if (order.names.empty() && order.error.empty()) {
    failures.push_back("WAYLAND_DISPLAY is unset: no Wayland compositor to connect to");
  }
  for (const std::string& failure : failures)
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, failure.c_str());
  return false;
}

BackendOrder ForcedBackend(const char* name) {
  BackendRequest request = {};
  request.option = name;
  return ChooseBackendOrder(request, BuiltInBackends());
}

}  // namespace platform::selection
