// A frame's cost on each window system: the same seed's frames at the same
// size, drawn by the program's own window code and paced as its pump paces
// them (the frame, the swap, the scene's sleep, then the queue read), on X
// (a private Xvfb) or on the Wayland compositor of $WAYLAND_DISPLAY, whose
// output should have the size asked for. Printed: the processor time of the
// whole process (llvmpipe rasterises on threads of its own) per frame; the
// X server's or the compositor's own work is not in it.
//   BackendFrameCost x11|wayland [WIDTHxHEIGHT] CALENDAR_SECONDS FRAMES
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/ProgramWindow.h"
#include "bench/SizeArgument.h"
#include "scene/KaleidoscopeScene.h"
#include "tests/support/DrivenScene.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int64_t kFrameMs = 33;

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What the pump does between frames: the queue read, each message handled.
void ReadQueue() {
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1920, height = 1080;
  int next = 2;
  if (argc > 2 && ParseSizeArgument(argv[2], &width, &height)) next = 3;
  const std::string backend = argc > 1 ? argv[1] : "";
  if ((backend != "x11" && backend != "wayland") || argc != next + 2) {
    std::fprintf(stderr, "usage: %s x11|wayland [WIDTHxHEIGHT] CALENDAR_SECONDS FRAMES\n", argv[0]);
    return 2;
  }
  const int64_t calendar = std::strtoll(argv[next], nullptr, 10);
  const int frames = std::atoi(argv[next + 1]);
  XvfbServer server;
  if (backend == "x11") {
    XvfbServer::Options options;
    options.width = width;
    options.height = height;
    if (!server.StartAsDisplay(options)) return 1;
  }
  ProgramWindow window;
  if (!window.Open(width, height, backend.c_str())) return 1;

  DrivenScene driven;
  driven.Create(width, height, calendar);
  KaleidoscopeScene* scene = driven.scene.get();
  ReadQueue();
  double cpuStart = 0;
  for (int frame = 0; frame < frames + 10; ++frame) {
    // The first ten frames warm the textures and the driver up.
    if (frame == 10) cpuStart = ProcessCpuMs();
    driven.RenderAt(kFrameMs * (frame + 1));
    window.SwapBuffers();
    Sleep(static_cast<DWORD>(scene->sleepMs));
    ReadQueue();
  }
  const double cpuMs = (ProcessCpuMs() - cpuStart) / frames;
  std::printf("%s %dx%d calendar %lld: %.2f ms processor time a frame over %d frames\n", backend.c_str(),
              width, height, static_cast<long long>(calendar), cpuMs, frames);
  driven.Release();
  window.Close();
  return 0;
}
