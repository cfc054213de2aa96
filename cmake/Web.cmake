# The browser build (emscripten, run through emcmake):
#   emcmake cmake -S . -B build-web -DZINTARA_WEB_DEPS=<prefix>
# ZINTARA_WEB_DEPS is where tools/web/build-deps.sh put zlib, libjpeg and
# libpng built for WebAssembly. OpenGL is our own subset over WebGL 1
# (platform/web/gl), not emscripten's emulation.
set(ZINTARA_WEB_DEPS "" CACHE PATH "zlib, libjpeg and libpng for WebAssembly (tools/web/build-deps.sh)")
if(NOT ZINTARA_WEB_DEPS)
  message(FATAL_ERROR "The browser build needs -DZINTARA_WEB_DEPS (tools/web/build-deps.sh makes it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ZINTARA_WEB_DEPS})
set(ZLIB_USE_STATIC_LIBS ON)
