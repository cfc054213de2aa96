#include "app/MessagePump.h"

#include "scene/KaleidoscopeScene.h"

void RunMessagePump(GLWindow& window, MSG& message) {
  for (;;) {
    // WM_QUIT comes through the filter: it is always posted to the window.
    if (PeekMessage(&message, window.hwnd, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      DispatchMessage(&message);
    } else if (window.active) {
      RunFrameStep(window);
    } else {
      WaitMessage();
    }
  }
}

void RunFrameStep(GLWindow& window) {
  window.scene->RenderFrame(kRenderMirrored);
  SwapBuffers(window.hdc);
  // Read after the frame: the clock may have changed it.
  Sleep(static_cast<DWORD>(window.scene->sleepMs));
}
