# Cross-compiling for 32-bit Windows with mingw-w64:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DZINTARA_WIN32_DEPS=<prefix> ...
# ZINTARA_WIN32_DEPS is where tools/win32/build-deps.sh installed the static
# libjpeg and libpng; zlib comes from the mingw-w64 sysroot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(zintaraTriple i686-w64-mingw32)
# The win32 thread model needs no winpthread DLL; Debian also ships -posix.
find_program(CMAKE_C_COMPILER NAMES ${zintaraTriple}-gcc-win32 ${zintaraTriple}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${zintaraTriple}-g++-win32 ${zintaraTriple}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${zintaraTriple}-windres REQUIRED)
find_program(CMAKE_ASM_NASM_COMPILER NAMES nasm)

# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZINTARA_WIN32_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${zintaraTriple})
if(ZINTARA_WIN32_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZINTARA_WIN32_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic everywhere, not only in the project's own folders: an inline
# function compiled for the x87 unit in one file (80-bit intermediates) may be
# the copy the linker keeps for all, and one seed would stop giving one
# picture on both platforms.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The program carries no DLL beyond the system's own: libgcc, libstdc++,
# libjpeg, libpng and zlib are all linked in.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
