# Hardened Linux builds, the set a Debian package is built with: position-
# independent executables, the stack protector on functions with arrays or
# addresses taken, the checked variants of the C library's string and
# memory calls (_FORTIFY_SOURCE, which needs optimisation), and relocations
# read-only and resolved at start (full RELRO with BIND_NOW).
#
# A packager's own flags win: a flag of ours is left out when CFLAGS,
# CXXFLAGS or LDFLAGS (CMAKE_<LANG>_FLAGS, CMAKE_EXE_LINKER_FLAGS) already
# say something about the same thing, as -fno-stack-protector, a
# -D_FORTIFY_SOURCE=3 or -Wl,-z,lazy would.
#
# Off with the sanitizers: the checked calls go round AddressSanitizer's own
# checks. The fuzzer removes the compile flags from its target
# (ZINTARA_HARDENING_COMPILE_OPTIONS) for the same reason.
include(CheckPIESupported)

set(hardeningByDefault OFF)
# WebAssembly has none of ELF's relocations or stack layout to harden.
if(NOT WIN32 AND NOT MSVC AND NOT ZINTARA_SANITIZE AND NOT EMSCRIPTEN)
  set(hardeningByDefault ON)
endif()
option(ZINTARA_HARDENING "Build with PIE, the stack protector, _FORTIFY_SOURCE and full RELRO" ${hardeningByDefault})
set(ZINTARA_HARDENING_COMPILE_OPTIONS "")
# Whether the build is hardened in full, which the tests then check.
set(ZINTARA_HARDENED OFF)
if(NOT ZINTARA_HARDENING)
  return()
elseif(ZINTARA_SANITIZE)
  message(STATUS "ZINTARA_SANITIZE is on: building without the hardening flags")
  return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
set(userCompileFlags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS_${buildType}} ${CMAKE_CXX_FLAGS_${buildType}}")
set(userLinkFlags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${buildType}}")

if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT userCompileFlags MATCHES "-f(no-)?(pic|PIC|pie|PIE)( |$)")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
# With CMP0083, the executables link with -pie only once this has run.
check_pie_supported(LANGUAGES C CXX)

if(NOT userCompileFlags MATCHES "-f(no-)?stack-protector")
  list(APPEND ZINTARA_HARDENING_COMPILE_OPTIONS -fstack-protector-strong)
endif()
# The checks are made by the optimiser; without it glibc warns and checks
# nothing. Whether a build optimises is the build type's flags' or the
# packager's -O.
set(optimised OFF)
if(buildType MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$" OR userCompileFlags MATCHES "-O[1-3sgz]?( |$)")
  set(optimised ON)
endif()
if(userCompileFlags MATCHES "-O0( |$)")
  set(optimised OFF)
endif()
set(ZINTARA_HARDENED ${optimised})
if(optimised AND NOT userCompileFlags MATCHES "_FORTIFY_SOURCE")
  # A compiler that defines it of its own would warn at a second definition.
  list(APPEND ZINTARA_HARDENING_COMPILE_OPTIONS -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
add_compile_options(${ZINTARA_HARDENING_COMPILE_OPTIONS})

if(NOT userLinkFlags MATCHES "-z[ ,]?(no)?relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT userLinkFlags MATCHES "-z[ ,]?(now|lazy)")
  add_link_options(LINKER:-z,now)
endif()
