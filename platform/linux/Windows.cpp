// Window classes, windows and their records, the window's own data, the
// desktop and its display mode, the cursor's display count.
#include <strings.h>

#include <list>
#include <memory>
#include <vector>

#include "platform/linux/Backend.h"
#include "platform/linux/TestSeams.h"

namespace platform::subset {
namespace {

// A list keeps every class in place while windows point at it.
std::list<ClassRecord> classes;

std::vector<std::unique_ptr<WindowRecord>> records;
// Handles count up and are never reused, so a stale handle finds nothing.
uintptr_t nextHandle = 0x1000;

// The desktop is the screen (or a host's window); its handle is no record's.
const HWND kDesktopHandle = reinterpret_cast<HWND>(uintptr_t{0x10});

// Class names compare without regard to case, as on Windows.
std::list<ClassRecord>::iterator Find(LPCSTR name, HINSTANCE instance) {
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (it->instance == instance && strcasecmp(it->name.c_str(), name) == 0) return it;
  }
  return classes.end();
}

const ClassRecord* FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  auto found = Find(name, instance);
  return found == classes.end() ? nullptr : &*found;
}

// A new record with fresh window and device-context handles.
WindowRecord& AddWindowRecord() {
  records.push_back(std::make_unique<WindowRecord>());
  WindowRecord& record = *records.back();
  record = WindowRecord{};
  record.handle = reinterpret_cast<HWND>(nextHandle++);
  record.dc = reinterpret_cast<HDC>(nextHandle++);
  return record;
}

void RemoveWindowRecord(HWND handle) {
  for (auto it = records.begin(); it != records.end(); ++it) {
    if ((*it)->handle == handle) {
      records.erase(it);
      return;
    }
  }
}

}  // namespace

HCURSOR ArrowCursorHandle() { return reinterpret_cast<HCURSOR>(uintptr_t{32512}); }

WindowRecord* FindWindowRecord(HWND handle) {
  if (!handle) return nullptr;
  for (auto& record : records) {
    if (record->handle == handle) return record.get();
  }
  return nullptr;
}

WindowRecord* FindWindowRecordByDc(HDC dc) {
  if (!dc) return nullptr;
  for (auto& record : records) {
    if (record->dc == dc) return record.get();
  }
  return nullptr;
}

int WindowRecordCount() { return static_cast<int>(records.size()); }

WindowRecord& WindowRecordAt(int index) { return *records[static_cast<size_t>(index)]; }

bool IsFullScreen(const WindowRecord& record, int desktopWidth, int desktopHeight) {
  return (record.style & WS_POPUP) != 0 && record.x <= 0 && record.y <= 0 &&
         record.x + record.width >= desktopWidth && record.y + record.height >= desktopHeight;
}

namespace {

// Windows starts every thread at 0; below 0 the cursor is hidden.
int displayCount = 0;

}  // namespace

bool CursorHidden() { return displayCount < 0; }

}  // namespace platform::subset

namespace subset = platform::subset;
using subset::TheBackend;

ATOM RegisterClassEx(const WNDCLASSEX* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEX) || !windowClass->lpfnWndProc ||
      !windowClass->lpszClassName || !windowClass->lpszClassName[0]) {
    return 0;
  }
  if (subset::FindClass(windowClass->lpszClassName, windowClass->hInstance)) return 0;
  subset::classes.push_back(
      {windowClass->lpszClassName, windowClass->hInstance, windowClass->lpfnWndProc, windowClass->hCursor});
  // Atoms of classes count up from 0xC000 on Windows.
  return static_cast<ATOM>(0xC000 | (subset::classes.size() & 0x3FFF));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  if (!className) return FALSE;
  auto found = subset::Find(className, instance);
  if (found == subset::classes.end()) return FALSE;
  // Windows refuses while windows of the class exist.
  bool inUse = false;
  subset::ForEachWindowRecord(
      [&](const subset::WindowRecord& record) { inUse |= record.windowClass == &*found; });
  if (inUse) return FALSE;
  subset::classes.erase(found);
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName) {
  // Only the system's arrow exists here.
  if (instance || cursorName != IDC_ARROW) return nullptr;
  return subset::ArrowCursorHandle();
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam) {
  if (subset::ShouldFailForTest(subset::SubsetCall::kCreateWindowEx)) return nullptr;
  const subset::ClassRecord* windowClass = subset::FindClass(className, instance);
  if (!windowClass || !TheBackend().connected()) return nullptr;

  subset::WindowRecord& record = subset::AddWindowRecord();
  record.windowClass = windowClass;
  record.title = windowName ? windowName : "";
  record.style = style;
  record.exStyle = exStyle;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  // A host's window is the desktop, so top-level windows go inside it.
  record.hosted = parent == nullptr && TheBackend().hasHostWindow();
  const HWND window = record.handle;

  CREATESTRUCT create = {
      createParam, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName,  className, exStyle};
  if (subset::SendToWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

BOOL DestroyWindow(HWND window) {
  subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record) return FALSE;
  subset::SendToWindow(window, WM_DESTROY, 0, 0);
  // The procedure may have destroyed the window itself.
  record = subset::FindWindowRecord(window);
  if (!record) return TRUE;
  subset::RemoveNativeWindow(*record);
  subset::DiscardMessagesOf(window);
  subset::RemoveWindowRecord(window);
  return TRUE;
}

BOOL IsWindow(HWND window) { return subset::FindWindowRecord(window) != nullptr; }

bool IsWindowInHost(HWND window) {
  const subset::WindowRecord* record = subset::FindWindowRecord(window);
  return record && record->hosted;
}

// The shell only ever shows its window, so every command shows it.
BOOL ShowWindow(HWND window, int) {
  subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record) return FALSE;
  const BOOL wasVisible = record->shown;
  if (!record->HasNative() && !subset::MakeNativeWindow(*record)) return wasVisible;
  TheBackend().showNativeWindow(*record);
  const bool firstShow = !record->sizeReported;
  record->shown = true;
  if (firstShow) {
    // Windows tells a window its size when it is first shown: the size
    // asked for, or the one the backend already knows (a compositor's
    // first configure).
    record->sizeReported = true;
    if (record->clientWidth == 0 && record->clientHeight == 0) {
      record->clientWidth = record->width;
      record->clientHeight = record->height;
    }
    subset::SendToWindow(
        window, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(record->clientWidth), static_cast<WORD>(record->clientHeight)));
  }
  return wasVisible;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr; }

HWND GetDesktopWindow() { return subset::kDesktopHandle; }

LONG ChangeDisplaySettings(DEVMODE*, DWORD) {
  // The display mode is never changed, so resetting it has nothing to do.
  return DISP_CHANGE_SUCCESSFUL;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  const subset::Backend& backend = TheBackend();
  if (!rect || !backend.connected()) return FALSE;
  if (window == subset::kDesktopHandle) {
    int width = 0;
    int height = 0;
    if (!backend.desktopSize(&width, &height)) return FALSE;
    *rect = {0, 0, width, height};
    return TRUE;
  }
  const subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record) return FALSE;
  *rect = {record->x, record->y, record->x + record->width, record->y + record->height};
  if (record->NativeLive()) backend.nativeWindowRect(*record, rect);
  return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  const subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record || index != GWLP_USERDATA) return 0;
  return record->userData;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  subset::WindowRecord* record = subset::FindWindowRecord(window);
  if (!record || index != GWLP_USERDATA) return 0;
  const LONG_PTR previous = record->userData;
  record->userData = value;
  return previous;
}

int ShowCursor(BOOL show) {
  const bool wasHidden = subset::CursorHidden();
  subset::displayCount += show ? 1 : -1;
  if (wasHidden != subset::CursorHidden()) {
    subset::ForEachWindowRecord([](const subset::WindowRecord& record) {
      if (record.NativeLive()) TheBackend().applyCursor(record);
    });
  }
  return subset::displayCount;
}
