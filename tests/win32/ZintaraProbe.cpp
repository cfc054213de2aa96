// A tiny Win32 console helper for the end-to-end test under Wine. It finds the
// saver's window by its class, "OpenGL", and either reports its geometry or
// sends it the system commands that the saver must swallow.
//   ZintaraProbe client       prints "client W H" and "window L T R B"
//   ZintaraProbe syscommands  sends SC_SCREENSAVE and SC_MONITORPOWER
// Exits 0 on success, 1 when there is no such window, 2 on a bad argument.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int ReportGeometry(HWND window) {
  RECT client;
  RECT outer;
  if (!GetClientRect(window, &client) || !GetWindowRect(window, &outer)) return 1;
  std::printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
  std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
  return 0;
}

int SendSystemCommands(HWND window) {
  // SendMessage waits until the window procedure has answered, so the test
  // can look at the saver straight afterwards. lParam 2 asks to power off.
  LRESULT screenSave = SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  LRESULT monitorPower = SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  std::printf("screensave %ld monitorpower %ld\n", static_cast<long>(screenSave),
              static_cast<long>(monitorPower));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowA("OpenGL", nullptr);
  if (!window) {
    std::printf("no window of class OpenGL\n");
    return 1;
  }
  if (std::strcmp(argv[1], "client") == 0) return ReportGeometry(window);
  if (std::strcmp(argv[1], "syscommands") == 0) return SendSystemCommands(window);
  return 2;
}
