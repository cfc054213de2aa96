// A tiny Win32 console helper for the end-to-end test under Wine. It finds the
// saver's window by its class, "OpenGL", and either reports its geometry or
// sends it the system commands that the saver must swallow; or it reads what
// the system's shell reads from the program file.
//   ZintaraProbe client          prints "client W H" and "window L T R B"
//   ZintaraProbe dpi             prints "dpi N awareness A": the window's DPI and its DPI awareness
//                                (0 unaware, 1 system, 2 per monitor), as Windows 10 1607 and
//                                later tell them
//   ZintaraProbe syscommands     sends SC_SCREENSAVE and SC_MONITORPOWER
//   ZintaraProbe resources FILE  prints string 1, and the size and colour depth of each image of
//                                icon group 1 with whether the system makes an icon of it
//   ZintaraProbe version FILE    prints the version resource: the file's version numbers and
//                                the texts that the file's properties show
//   ZintaraProbe headers FILE    prints the program header's DllCharacteristics and whether
//                                they ask for ASLR (DYNAMIC_BASE) and DEP (NX_COMPAT)
//   ZintaraProbe manifest FILE   prints the manifest the loader reads, resource 1 of RT_MANIFEST
// Exits 0 on success, 1 when there is no such window or resource, 2 on a bad
// argument.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The window's DPI and DPI awareness, through the calls of Windows 10 1607, looked up so that the
// probe starts on older systems too.
int ReportDpi(HWND window) {
  HMODULE user = GetModuleHandleA("user32.dll");
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  using GetWindowDpiAwarenessContextCall = HANDLE(WINAPI*)(HWND);
  using GetAwarenessFromDpiAwarenessContextCall = int(WINAPI*)(HANDLE);
  auto getDpi =
      reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
  auto getContext = reinterpret_cast<GetWindowDpiAwarenessContextCall>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetWindowDpiAwarenessContext")));
  auto getAwareness = reinterpret_cast<GetAwarenessFromDpiAwarenessContextCall>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  if (!getDpi || !getContext || !getAwareness) {
    std::printf("no per-window DPI calls\n");
    return 1;
  }
  std::printf("dpi %u awareness %d\n", getDpi(window), getAwareness(getContext(window)));
  return 0;
}

int ReportManifest(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_MANIFEST));
  const void* text = found ? LockResource(LoadResource(module, found)) : nullptr;
  if (text)
    std::fwrite(text, 1, SizeofResource(module, found), stdout);
  else
    std::printf("no manifest\n");
  FreeLibrary(module);
  return text ? 0 : 1;
}

// The description and the icon, as the screen-saver settings list them.
int ReportShellResources(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  char description[128] = {};
  int length = LoadStringA(module, 1, description, sizeof description);
  std::printf("description %s\n", length > 0 ? description : "(none)");
  // Each icon the group names, as "WxHxBITS", with "!" after it when the system cannot make an
  // icon of its image.
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  const BYTE* entries = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
  std::printf("icons");
  if (entries) {
    // GRPICONDIR: reserved, type, count, then 14-byte entries: width, height (0 for 256), colour
    // count, reserved, planes, bits per pixel, byte count and the image's resource number.
    int count = entries[4] | entries[5] << 8;
    for (int i = 0; i < count; ++i) {
      const BYTE* entry = entries + 6 + 14 * i;
      const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
      const int bits = entry[6] | entry[7] << 8;
      const int id = entry[12] | entry[13] << 8;
      HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_ICON));
      HICON icon = nullptr;
      if (image) {
        BYTE* bytes = static_cast<BYTE*>(LockResource(LoadResource(module, image)));
        icon = CreateIconFromResourceEx(bytes, SizeofResource(module, image), TRUE, 0x00030000, width, height,
                                        LR_DEFAULTCOLOR);
      }
      std::printf(" %dx%dx%d%s", width, height, bits, icon ? "" : "!");
      if (icon) DestroyIcon(icon);
    }
  }
  std::printf("\n");
  FreeLibrary(module);
  return length > 0 && entries ? 0 : 1;
}

// The version resource, as the Details tab of the file's properties shows it.
int ReportVersion(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) {
    std::printf("no version resource\n");
    return 1;
  }
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(file, 0, size, info.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return 1;
  std::printf("fileversion %lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  for (const char* name :
       {"ProductName", "ProductVersion", "FileVersion", "FileDescription", "LegalCopyright"}) {
    char* text = nullptr;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    const bool found = VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length);
    std::printf("%s %s\n", name, found && text ? text : "(none)");
  }
  return 0;
}

// What the loader reads from the optional header, DllCharacteristics, read
// from the file as the loader reads it.
int ReportHeaders(const char* file) {
  HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  std::vector<BYTE> bytes(GetFileSize(handle, nullptr));
  DWORD read = 0;
  const BOOL readAll = ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  if (!readAll || read != bytes.size() || bytes.size() < sizeof(IMAGE_DOS_HEADER)) return 1;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  // The signature, the file header, then the optional header, whose
  // DllCharacteristics sit at one offset in PE32 and PE32+.
  const size_t optional = static_cast<size_t>(dos.e_lfanew) + 4 + sizeof(IMAGE_FILE_HEADER);
  const size_t field = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DllCharacteristics);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 || field + sizeof(WORD) > bytes.size() ||
      std::memcmp(bytes.data() + dos.e_lfanew, "PE\0\0", 4) != 0) {
    std::printf("not a Windows program\n");
    return 1;
  }
  WORD characteristics = 0;
  std::memcpy(&characteristics, bytes.data() + field, sizeof characteristics);
  std::printf("dllcharacteristics 0x%04x dynamicbase %s nxcompat %s\n", characteristics,
              characteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE ? "yes" : "no",
              characteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT ? "yes" : "no");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Sizes in real pixels whatever the display's scaling: a program that declares no awareness is
  // told a desktop scaled down to 96 DPI.
  SetProcessDPIAware();
  if (argc == 3 && std::strcmp(argv[1], "manifest") == 0) return ReportManifest(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "resources") == 0) return ReportShellResources(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "version") == 0) return ReportVersion(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "headers") == 0) return ReportHeaders(argv[2]);
  if (argc != 2) return 2;
  HWND window = FindWindowA("OpenGL", nullptr);
  if (!window) {
    std::printf("no window of class OpenGL\n");
    return 1;
  }
  if (std::strcmp(argv[1], "client") == 0) return ReportGeometry(window);
  if (std::strcmp(argv[1], "syscommands") == 0) return SendSystemCommands(window);
  if (std::strcmp(argv[1], "dpi") == 0) return ReportDpi(window);
  return 2;
}
