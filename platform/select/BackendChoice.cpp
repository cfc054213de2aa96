/*
 * Turns the command line's and environment's wishes into a list of backend names or an error,
 * without connecting or reading the environment itself. A name given outright is checked first,
 * then a host's window, and only then does the automatic choice walk the built-in list, so each
 * rule can rely on the earlier ones not having applied.
 */
#include "platform/select/BackendChoice.h"

#include <algorithm>

namespace platform::selection {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

BackendOrder Error(std::string text) { return {{}, true, std::move(text)}; }

}  // namespace

const std::vector<std::string>& BuiltInBackends() {
  static const std::vector<std::string> built = {
#ifdef ZINTARA_WITH_WAYLAND
      "wayland",
#endif
      "x11"};
  return built;
}

BackendOrder ChooseBackendOrder(const BackendRequest& request, const std::vector<std::string>& builtIn) {
  const bool hasX = std::find(builtIn.begin(), builtIn.end(), "x11") != builtIn.end();
  const std::string& named = !request.option.empty() ? request.option : request.environment;
  if (!named.empty()) {
    const char* from = !request.option.empty() ? "--backend" : "ZINTARA_BACKEND";
    if (std::find(builtIn.begin(), builtIn.end(), named) == builtIn.end()) {
      return Error(std::string(from) + " names '" + named +
                   "', which is not built in (built in: " + Joined(builtIn) + ")");
    }
    if (request.hostWindow && named != "x11") {
      return Error(std::string(from) + " names '" + named + "', but a host's window is an X window");
    }
    return {{named}, true, ""};
  }
  if (request.hostWindow) {
    if (!hasX) return Error("a host's window is an X window, and x11 is not built in");
    return {{"x11"}, false, ""};
  }
  // With both built in and only DISPLAY set, Wayland is skipped and the list is still empty at
  // x11, so X is tried alone. With only WAYLAND_DISPLAY set, x11 finds Wayland listed and is left
  // out.
  BackendOrder order = {{}, false, ""};
  for (const std::string& name : builtIn) {
    if (name == "wayland" && !request.waylandDisplaySet) continue;
    // A failed Wayland falls back to X only where there is an X display.
    if (name == "x11" && !order.names.empty() && !request.xDisplaySet) continue;
    order.names.push_back(name);
  }
  return order;
}

}  // namespace platform::selection
