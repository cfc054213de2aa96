// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include "tests/support/ShellFixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Application.h"
#include "platform/linux/TestSeams.h"
#include "platform/select/Select.h"
#include "scene/KaleidoscopeScene.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XClient.h"

// Static because the observer that fills it is a plain function with no fixture to reach. It
// therefore outlives each test, and SetUp empties it.
std::vector<ShellFixture::DefWindowProcCall> ShellFixture::defWindowProcCalls;

namespace {

void RecordDefWindowProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  ShellFixture::defWindowProcCalls.push_back({message, wParam});
}

HINSTANCE TestInstance() { return GetModuleHandle(nullptr); }

}  // namespace

void ShellFixture::SetUp() {
  // Snapshots land in the current directory: keep them out of the tree.
  char pattern[] = "/tmp/zintara-shell-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
  // directory_ is copied from it only afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  directory_ = pattern;
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  previousDirectory_ = previous;
  ASSERT_EQ(chdir(directory_.c_str()), 0);

  // X, as the program chooses it in the tests' Xvfb; then the record, the
  // class and the first pass's mode, as the program starts.
  ASSERT_TRUE(platform::selection::ChooseBackend(platform::selection::ForcedBackend("x11")));
  ASSERT_EQ(StartApplication(application, TestInstance()), 1);
  defWindowProcCalls.clear();
  // Installed after the program's start and the clearing, so the record holds only what arrives
  // from here on.
  platform::subset::SetDefWindowProcObserverForTest(RecordDefWindowProc);
}

// gtest runs this even when an assertion ended SetUp early, hence the checks for a window and for
// a previous directory that may never have been set.
void ShellFixture::TearDown() {
  platform::subset::SetDefWindowProcObserverForTest(nullptr);
  delete window.scene;
  window.scene = nullptr;
  // Only a window still up: with none, the release would show a cursor that
  // no creation hid, since the record starts in fullscreen mode.
  if (window.hwnd) DestroyGlWindow(window);
  UnregisterClass("OpenGL", TestInstance());
  currentWindow = nullptr;
  if (!previousDirectory_.empty()) {
    // Leaves the folder before it is removed; otherwise the process would sit in a deleted
    // directory and getcwd in the next SetUp would fail.
    EXPECT_EQ(chdir(previousDirectory_.c_str()), 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void ShellFixture::MakeWindow(int fullscreen) {
  window.fullscreen = fullscreen;
  ASSERT_EQ(CreateGlWindow(window), 1);
}

void ShellFixture::MakeScene() {
  window.scene = KaleidoscopeScene::Create(window.width, window.height);
  ASSERT_NE(window.scene, nullptr);
}

void ShellFixture::StartWindowedPass() {
  MakeWindow(0);
  MakeScene();
  // Drops what creating the window queued, then the recorded calls, so a test sees only the
  // messages it causes itself.
  TakeMessages();
  defWindowProcCalls.clear();
}

std::vector<MSG> ShellFixture::TakeMessages() {
  std::vector<MSG> messages;
  MSG message;
  while (PeekMessage(&message, window.hwnd, 0, 0, PM_REMOVE)) messages.push_back(message);
  return messages;
}

std::vector<UINT> ShellFixture::TakeMessageNumbers() {
  std::vector<UINT> numbers;
  for (const MSG& message : TakeMessages()) numbers.push_back(message.message);
  return numbers;
}

// ShowCursor returns the count after its change, so raising and then lowering it yields the
// original: from -1 the calls give 0, then -1.
int ShellFixture::CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}

namespace {

void CloseFromAnotherClient(unsigned long native) {
  // A connection of this thread's own, to the server DISPLAY names, so the close arrives as from a
  // separate client. When it cannot be opened, no close is sent.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  SendWindowManagerClose(display, native);
  XCloseDisplay(display);
}

}  // namespace

// The caller must join the returned thread, since destroying a std::thread that is still joinable
// terminates the process.
std::thread CloseFromAnotherClientLater(unsigned long native, int delayMs) {
  return std::thread([native, delayMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    CloseFromAnotherClient(native);
  });
}

// `ready` is moved into the thread and polled there, not on the caller's thread, so whatever it
// refers to must outlive the thread and bear being read from it.
std::thread CloseFromAnotherClientWhen(unsigned long native, std::function<bool()> ready, int timeoutMs) {
  return std::thread([native, ready = std::move(ready), timeoutMs] {
    WaitUntil(timeoutMs, ready);
    CloseFromAnotherClient(native);
  });
}

// `seen` is a plain bool written by the thread: it must outlive the thread, and its value is
// settled once the thread is joined.
std::thread DismissErrorBoxWhenShown(bool* seen) {
  *seen = false;
  return std::thread([seen] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<Window> boxes = ViewableWindowsNamed(display, "Error");
      const Window box = boxes.empty() ? None : boxes.front();
      Window focus = None;
      int revert = 0;
      XGetInputFocus(display, &focus, &revert);
      // XTest keys go to whichever window has the focus, so a box that is viewable but not yet
      // focused is left for the next round; Return sent too soon would land elsewhere.
      if (box != None && focus == box) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), False, CurrentTime);
        // Waits until the server has processed both key events before success is reported and the
        // connection closed.
        XSync(display, False);
        *seen = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(display);
  });
}
