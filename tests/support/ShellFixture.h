#pragma once
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "platform/Win32Api.h"

// The window record, the class "OpenGL" and the first pass's mode set up by
// the program's own start, on the test's Xvfb; what reaches DefWindowProc is
// recorded.
class ShellFixture : public testing::Test {
 public:
  struct DefWindowProcCall {
    UINT message;
    WPARAM wParam;
  };
  static std::vector<DefWindowProcCall> defWindowProcCalls;

 protected:
  void SetUp() override;
  void TearDown() override;

  // CreateGlWindow in the given mode; fails the test when it fails.
  void MakeWindow(int fullscreen);
  // A scene for the window, as a pass makes it.
  void MakeScene();
  // A windowed window with its scene and an empty queue, as a pass runs.
  void StartWindowedPass();

  // Removes and returns the window's queued messages without dispatching.
  std::vector<MSG> TakeMessages();
  // Message numbers only.
  std::vector<UINT> TakeMessageNumbers();

  // The cursor's display count, read without changing it.
  static int CursorCount();

  Application application = {};
  GLWindow& window = application.window;

 private:
  std::string directory_;
  std::string previousDirectory_;
};

// Sends the X window manager's close to `native` from another connection
// after `delayMs`, so that a blocked pump wakes up.
std::thread CloseFromAnotherClientLater(unsigned long native, int delayMs);
// The same once `ready` holds, or after `timeoutMs` when it never does, so
// that the pump ends either way and the test can say what it missed.
std::thread CloseFromAnotherClientWhen(unsigned long native, std::function<bool()> ready,
                                       int timeoutMs = 60000);

// Waits for a message box titled "Error" and presses Return in it through
// XTest; `seen` tells whether one came.
std::thread DismissErrorBoxWhenShown(bool* seen);
