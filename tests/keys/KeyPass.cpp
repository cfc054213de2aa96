// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include "tests/keys/KeyPass.h"

#include "platform/x11/Host.h"
#include "platform/x11/Layer.h"
#include "platform/x11/X11TestSeams.h"
#include "tests/support/WaitUntil.h"

namespace {

const char* ModeName(PassMode mode) {
  switch (mode) {
    case PassMode::kFullScreen:
      return "FullScreen";
    case PassMode::kWindowed:
      return "Windowed";
    case PassMode::kHosted:
      return "Hosted";
  }
  return "?";
}

}  // namespace

void PrintTo(const KeyPass& pass, std::ostream* out) {
  *out << ModeName(pass.mode) << "_" << pass.layout.name;
}

std::string KeyPassName(const testing::TestParamInfo<KeyPass>& info) {
  return std::string(ModeName(info.param.mode)) + "_" + info.param.layout.name;
}

std::vector<KeyPass> EveryModeAndLayout() {
  std::vector<KeyPass> passes;
  for (PassMode mode : {PassMode::kFullScreen, PassMode::kWindowed, PassMode::kHosted}) {
    for (const KeyboardLayout& layout : kKeyboardLayouts) passes.push_back({mode, layout});
  }
  return passes;
}

std::vector<KeyPass> EveryLayoutWindowed() {
  std::vector<KeyPass> passes;
  for (const KeyboardLayout& layout : kKeyboardLayouts) passes.push_back({PassMode::kWindowed, layout});
  return passes;
}

void KeyPassTest::SetUp() {
  other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const PassMode mode = GetParam().mode;
  if (mode == PassMode::kHosted) {
    // A host's window, as hosts make it; the program starts inside it.
    host = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 480, 360, 0, 0, 0);
    XMapWindow(other, host);
    XSync(other, False);
    ASSERT_EQ(platform::x11::UseHostWindow(host), platform::x11::HostResult::kInUse);
  }
  ShellFixture::SetUp();
  MakeWindow(mode == PassMode::kWindowed ? 0 : 1);
  ASSERT_EQ(IsWindowInHost(window.hwnd), mode == PassMode::kHosted);
  const Window native = platform::x11::NativeWindowForTest(window.hwnd);

  // Without a window manager the layer gives its own window the focus once
  // it is mapped; inside a host the host hands the keys over.
  const bool focused = WaitUntil(10000, [&] {
    DispatchAll();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(other, native, &attributes) || attributes.map_state != IsViewable) return false;
    if (mode == PassMode::kHosted) XSetInputFocus(other, native, RevertToParent, CurrentTime);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(other, &focus, &revert);
    return focus == native;
  });
  ASSERT_TRUE(focused) << "the window never got the focus";

  // A key read under the server's first layout, so that the layer has read
  // the keyboard before it changes, as when a user switches layouts.
  Tap("LEFT");
  DispatchAll();
  ASSERT_TRUE(UseKeyboardLayout(other, GetParam().layout));
}

void KeyPassTest::TearDown() {
  ShellFixture::TearDown();
  if (host != None) platform::x11::StopUsingHostWindowForTest();
  if (other) {
    // The binary's later tests start from the server's first layout.
    UseKeyboardLayout(other, kKeyboardLayouts[0]);
    if (host != None) XDestroyWindow(other, host);
    XCloseDisplay(other);
  }
}

void KeyPassTest::Tap(const char* name) {
  TapKeyNamed(other, name);
  // The server sent the events before it answers this round trip.
  XSync(platform::x11::Connection(), False);
}

void KeyPassTest::DispatchAll() {
  MSG message;
  while (PeekMessage(&message, window.hwnd, 0, 0, PM_REMOVE)) DispatchMessage(&message);
}
