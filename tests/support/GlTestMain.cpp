// main() of the test binaries that need X: one private Xvfb for the whole
// binary, so the tests run the same from ctest, by hand or in CI.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/XvfbServer.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  XvfbServer server;
  XvfbServer::Options options;
  if (!server.StartAsDisplay(options)) {
    std::fprintf(stderr, "cannot start Xvfb for the GL tests\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  server.Stop();
  return result;
}
