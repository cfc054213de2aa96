#pragma once
// Seams for tests of the shell and of this layer: make one call fail, count
// what is alive, watch what reaches DefWindowProc. Nothing here is a
// setting; they are linked into the program, which never calls them.
#include "platform/linux/Win32Subset.h"

namespace platform::subset {

enum class SubsetCall {
  kNone,
  kCreateWindowEx,
  kGetDC,
  kChoosePixelFormat,
  kSetPixelFormat,
  kWglCreateContext,
  kWglMakeCurrent,
};

// The next call of this kind fails as the real one can.
void FailNextCallForTest(SubsetCall call);
// Asked by the layer's calls: true once when a test made this call fail.
bool ShouldFailForTest(SubsetCall call);

struct LiveObjects {
  int windows;
  int deviceContexts;
  int renderingContexts;
};
LiveObjects LiveObjectsForTest();

// Sees every message that reaches DefWindowProc; nullptr stops watching.
using DefWindowProcObserver = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetDefWindowProcObserverForTest(DefWindowProcObserver observer);
void ObserveDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::subset
