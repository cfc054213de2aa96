// The shared Win32 subset before a backend is chosen: it links no window
// system, its table is whole, and it behaves as with no display to open.
// Windows cannot be made, the desktop has no size, the queue still carries
// posted messages and a wait with nothing to wait on returns at once.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/Backend.h"

namespace {

LRESULT CALLBACK CountingProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST(SubsetWithoutBackend, NothingCanBeMadeAndTheQueueStillWorks) {
  const platform::subset::Backend& none = platform::subset::TheBackend();
  EXPECT_TRUE(platform::subset::IsComplete(none));
  EXPECT_EQ(std::string(none.name), "none");

  WNDCLASSEX windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = CountingProc;
  windowClass.hInstance = GetModuleHandle(nullptr);
  windowClass.lpszClassName = "Probe";
  ASSERT_NE(RegisterClassEx(&windowClass), 0);
  EXPECT_EQ(CreateWindowEx(0, "Probe", "probe", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                           windowClass.hInstance, nullptr),
            nullptr);
  RECT desktop = {1, 2, 3, 4};
  EXPECT_FALSE(GetWindowRect(GetDesktopWindow(), &desktop));

  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 7, 3, 4));
  MSG message = {};
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 7);
  EXPECT_EQ(message.wParam, WPARAM{3});
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WaitMessage());

  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
  EXPECT_TRUE(UnregisterClass("Probe", windowClass.hInstance));
}

}  // namespace
