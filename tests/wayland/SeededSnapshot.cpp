// Not a test: the probe the snapshot case runs, once on each window system.
// The program's own window code (full screen, at the size given) draws the
// seed's scene on a driven clock and writes the snapshot P would write, of
// the last frame before its swap, into the current folder.
//   zintara_seeded_snapshot x11|wayland WIDTHxHEIGHT CALENDAR_SECONDS FRAMES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ProgramWindow.h"
#include "bench/SizeArgument.h"
#include "scene/KaleidoscopeScene.h"
#include "snapshot/SaveSnapshot.h"
#include "tests/support/DrivenScene.h"

namespace {

constexpr int64_t kFrameMs = 33;

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  const std::string backend = argc > 1 ? argv[1] : "";
  if (argc != 5 || (backend != "x11" && backend != "wayland") ||
      !ParseSizeArgument(argv[2], &width, &height)) {
    std::fprintf(stderr, "usage: %s x11|wayland WIDTHxHEIGHT CALENDAR_SECONDS FRAMES\n", argv[0]);
    return 2;
  }
  const int frames = std::atoi(argv[4]);
  ProgramWindow window;
  if (!window.Open(width, height, backend.c_str())) return 1;
  DrivenScene driven;
  driven.Create(width, height, std::strtoll(argv[3], nullptr, 10));
  if (!driven.scene) return 1;
  for (int frame = 1; frame <= frames; ++frame) {
    driven.RenderAt(kFrameMs * frame);
    if (frame == frames) SaveSnapshot(driven.scene.get());
    window.SwapBuffers();
  }
  driven.Release();
  window.Close();
  return 0;
}
