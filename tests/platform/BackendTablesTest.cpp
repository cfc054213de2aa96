// Every backend built in fills the whole table, connected or not, so that
// the subset never calls a null entry whichever is chosen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/linux/Backend.h"
#include "platform/select/BackendChoice.h"
#include "platform/select/Select.h"

namespace {

using platform::subset::Backend;

TEST(BackendTables, EveryBuiltInBackendFillsEveryEntry) {
  // Nothing to connect to: the tables are filled all the same.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");
  for (const std::string& name : platform::selection::BuiltInBackends()) {
    SCOPED_TRACE(name);
    Backend table = {};
    EXPECT_FALSE(platform::selection::ConnectBackend(name, &table));
    EXPECT_TRUE(platform::subset::IsComplete(table));
    ASSERT_NE(table.name, nullptr);
    EXPECT_EQ(std::string(table.name), name);
  }
}

TEST(BackendTables, AnEmptyOrPartTableIsNotComplete) {
  Backend table = {};
  EXPECT_FALSE(platform::subset::IsComplete(table));
  platform::selection::ConnectBackend("x11", &table);
  ASSERT_TRUE(platform::subset::IsComplete(table));
  table.swapBuffers = nullptr;
  EXPECT_FALSE(platform::subset::IsComplete(table));
}

}  // namespace
