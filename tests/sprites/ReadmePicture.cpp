// Renders the README's picture with the program's own scene: a fixed seed, a
// driven clock, in a private Xvfb. Usage: zintara_readme_picture OUT.png
#include <cstdio>
#include <cstdlib>

#include "tests/sprites/PngFile.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int64_t kCalendar = 1001;
constexpr int64_t kMoment = 20000;  // ms: past the first life, several drift cycles in

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  XvfbServer server;
  if (!server.StartAsDisplay(XvfbServer::Options())) return 1;
  GlTestWindow window;
  if (!window.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "no GLX window\n");
    return 1;
  }
  DrivenScene driven;
  driven.Create(kWidth, kHeight, kCalendar);
  for (int64_t ms = 0; ms <= kMoment; ms += 100) driven.RenderAt(ms);
  const Frame frame = {kWidth, kHeight, window.ReadBackBuffer()};
  driven.Release();
  if (!WritePng(argv[1], frame)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
