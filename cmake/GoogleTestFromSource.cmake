# GoogleTest built from its sources, as Debian's googletest package ships
# them, for the cross-built tests (Windows, the browser), where no installed
# GoogleTest matches the compiler. Its own use of pthreads is off.
set(ZINTARA_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's source folder")
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${ZINTARA_GTEST_SOURCE} gtest EXCLUDE_FROM_ALL)
