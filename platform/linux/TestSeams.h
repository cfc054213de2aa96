#pragma once
// Seams for tests of the shell and of this layer: make one call fail, count
// what is alive, watch what reaches DefWindowProc. Nothing here is a
// setting. They are linked into the program, which calls two of them and is
// not changed by either: the six calls below that a test can make fail ask
// ShouldFailForTest each time, false unless a test named that call, and
// DefWindowProc hands every message to ObserveDefWindowProc, which passes it
// on only to an observer that a test set. The *ForTest functions but
// ShouldFailForTest are the tests' alone.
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
// Asked each time by the six calls above (Windows.cpp, GlContexts.cpp): true
// once after a test's FailNextCallForTest named this call, else false.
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
// Called by DefWindowProc (Messages.cpp) with every message it gets; does
// nothing while no observer is set, as in the program.
void ObserveDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::subset
