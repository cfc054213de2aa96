// A tiny Win32 console helper for the end-to-end test under Wine. It finds the
// saver's window by its class, "OpenGL", and either reports its geometry or
// sends it the system commands that the saver must swallow; or it reads what
// the system's shell reads from the program file.
//   ZintaraProbe client          prints "client W H" and "window L T R B"
//   ZintaraProbe syscommands     sends SC_SCREENSAVE and SC_MONITORPOWER
//   ZintaraProbe resources FILE  prints string 1 and the sizes of icon group 1
// Exits 0 on success, 1 when there is no such window or resource, 2 on a bad
// argument.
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

// The description and the icon, as the screen-saver settings list them.
int ReportShellResources(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  char description[128] = {};
  int length = LoadStringA(module, 1, description, sizeof description);
  std::printf("description %s\n", length > 0 ? description : "(none)");
  // Each icon the group names, as "WxH".
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  const BYTE* entries = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
  std::printf("icons");
  if (entries) {
    // GRPICONDIR: reserved, type, count, then 14-byte entries led by width and height.
    int count = entries[4] | entries[5] << 8;
    for (int i = 0; i < count; ++i) std::printf(" %dx%d", entries[6 + 14 * i], entries[7 + 14 * i]);
  }
  std::printf("\n");
  FreeLibrary(module);
  return length > 0 && entries ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "resources") == 0) return ReportShellResources(argv[2]);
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
