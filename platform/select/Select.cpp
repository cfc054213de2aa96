#include "platform/select/Select.h"

#include "platform/linux/Backend.h"
#include "platform/x11/Connect.h"

#include <algorithm>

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

}  // namespace

bool ConnectBackend(const std::string& name, subset::Backend* table) {
  if (name == "x11") return x11::Connect(table);
  return false;
}

bool ChooseBackend(const BackendRequest& request) {
  const BackendOrder order = ChooseBackendOrder(request, BuiltInBackends());
  for (const std::string& name : order.names) {
    subset::Backend& table = TableOf(name);
    const bool connected = ConnectBackend(name, &table);
    subset::UseBackend(table);
    if (connected) return true;
  }
  return false;
}

BackendRequest ForcedBackend(const char* name) {
  BackendRequest request = {};
  request.option = name;
  return request;
}

}  // namespace platform::selection
