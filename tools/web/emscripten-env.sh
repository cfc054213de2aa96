# Sourced by the web scripts: what Debian's emscripten needs under this
# machine's node. Its own compiler scripts load acorn from Debian's node
# modules, and its generated programs must not meet node's fetch.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export EM_NODE_JS=${EM_NODE_JS:-$(command -v node)}
# CMake runs a cross build's probes and generated programs under node, with
# the same guard.
zintara_web_emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
