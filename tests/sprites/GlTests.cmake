# The sprite layer's GL tests, one list for both builds: tests/sprites builds
# them for Linux, tests/win32/gl for Windows, to run under Wine.
set(spriteGlTests
  ${CMAKE_CURRENT_LIST_DIR}/DeterminismTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogoStripTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymmetryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoldenFrameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeamTest.cpp)
