#pragma once
// The part of the Windows USER, GDI, WGL and kernel interface that the shell
// calls, implemented on Linux over a window-system backend (X or Wayland).
// Names, values and meanings follow Windows so that the shell's code is the
// same on both platforms. Only what the shell uses is here, and a few values
// and one call that its tests use, marked as such.
//
// Which file carries out each call (linux/ unless named otherwise):
//
//   Window classes   RegisterClassEx, UnregisterClass,      Windows.cpp
//                    LoadCursor
//   Windows          CreateWindowEx, DestroyWindow,          Windows.cpp
//                    ShowWindow, AdjustWindowRectEx,
//                    GetWindowLongPtr, SetWindowLongPtr,
//                    IsWindow (tests)
//   The desktop      GetDesktopWindow, GetWindowRect,        Windows.cpp
//                    ChangeDisplaySettings
//   Monitors         EnumDisplayMonitors, GetMonitorInfo     DisplayMonitors.cpp
//   Device contexts  GetDC, ReleaseDC, ChoosePixelFormat,    GlContexts.cpp
//   and formats      SetPixelFormat
//   GL contexts      wglCreateContext, wglMakeCurrent,       GlContexts.cpp
//                    wglDeleteContext, SwapBuffers
//   Messages         PeekMessage, DispatchMessage,           Messages.cpp
//                    WaitMessage, PostMessage, DefWindowProc
//   Cursor           ShowCursor                              Windows.cpp
//   Message boxes    MessageBox                              MessageBox.cpp
//   Kernel           GetModuleHandle, Sleep                  posix/Kernel.cpp
//   Not Win32        IsWindowInHost                          Windows.cpp
//                    HostWindowTakenBack                     x11/HostWindow.cpp
//
// The Linux entry's own calls, before WinMain:
//   The backend      ChooseBackend (select/Select.h)         select/Select.cpp
//   A host's window  UseHostWindow, UseRootAsHost            x11/HostWindow.cpp
//                    (x11/Host.h)
//   End signals      CatchEndSignals                         posix/EndSignals.cpp
//
// Behind those calls, shared through linux/Layer.h: the window and class
// records (Windows.cpp), the queue (Messages.cpp), key symbols as key
// messages (Keys.cpp), what can be seen and WM_SIZE (Visibility.cpp), the
// native window's life and what it holds off (NativeWindowLife.cpp), the
// session's blanking held off over D-Bus while a full-screen window runs
// outside a host (IdleInhibition.cpp). They reach the window system through
// one table, linux/Backend.h, which a backend's Connect fills: x11/ over
// Xlib and GLX (its Layer.h: the connection, native windows, events, GLX
// contexts, the screen saver's suspension, the host's window, the message
// box's dialog), or wayland/ over wayland-client, xdg-shell and EGL (its
// Layer.h: the connection and outputs, surfaces, the seat, EGL contexts). The tests' seams are TestSeams.h
// (and x11/X11TestSeams.h). The core's own calls (resources, performance counter, run-time, new files) are
// declared in platform/*.h and need no window system (platform/posix/).
#include <cstdint>

// ---- Types ----------------------------------------------------------------

#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef WORD ATOM;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

// Handles are distinct pointer types, as with STRICT on Windows.
struct HWND__;
struct HDC__;
struct HGLRC__;
struct HINSTANCE__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HMONITOR__;
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HGLRC__* HGLRC;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HBRUSH__* HBRUSH;
typedef HMENU__* HMENU;
typedef HMONITOR__* HMONITOR;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

typedef RECT* LPRECT;

// A monitor's place on the desktop; without a work area of its own here,
// rcWork is rcMonitor.
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

struct POINT {
  LONG x;
  LONG y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSEX {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor has the Windows layout");

// Only ever passed as a null pointer: the display mode is never changed.
struct DEVMODE;

// ---- Constants ------------------------------------------------------------

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_USER = 0x0400;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE: the low word of wParam; the high word is nonzero while the
// window is minimised.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

// WM_SYSCOMMAND wParam; the low four bits are the system's own.
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_CLEAR = 0x0C;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SEPARATOR = 0x6C;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
constexpr WPARAM VK_OEM_1 = 0xBA;
constexpr WPARAM VK_OEM_PLUS = 0xBB;
constexpr WPARAM VK_OEM_COMMA = 0xBC;
constexpr WPARAM VK_OEM_MINUS = 0xBD;
constexpr WPARAM VK_OEM_PERIOD = 0xBE;
constexpr WPARAM VK_OEM_2 = 0xBF;
constexpr WPARAM VK_OEM_3 = 0xC0;
constexpr WPARAM VK_OEM_4 = 0xDB;
constexpr WPARAM VK_OEM_5 = 0xDC;
constexpr WPARAM VK_OEM_6 = 0xDD;
constexpr WPARAM VK_OEM_7 = 0xDE;

// Window styles.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;

constexpr int GWLP_USERDATA = -21;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWDEFAULT = 10;

constexpr UINT PM_REMOVE = 0x0001;

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr int IDOK = 1;

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;

constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;

// The standard arrow cursor, a resource number passed as a name.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(uintptr_t{32512});

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

inline WORD LOWORD(LPARAM value) { return static_cast<WORD>(static_cast<UINT_PTR>(value) & 0xFFFF); }
inline WORD HIWORD(LPARAM value) { return static_cast<WORD>((static_cast<UINT_PTR>(value) >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
inline WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// ---- Functions ------------------------------------------------------------

// The process's own module; resources are found through it.
HMODULE GetModuleHandle(LPCSTR moduleName);

ATOM RegisterClassEx(const WNDCLASSEX* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName);

// Sends WM_CREATE (lpCreateParams in the CREATESTRUCT of lParam) before it
// returns; the window starts hidden.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam);
BOOL DestroyWindow(HWND window);
// Makes the window visible (there is no hiding here); the first show sends
// WM_SIZE with the client size.
BOOL ShowWindow(HWND window, int command);
// On Linux the frame belongs to the window manager or the compositor, so
// the client area is the whole window and the rectangle is left as it is.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
HWND GetDesktopWindow();
BOOL GetWindowRect(HWND window, RECT* rect);
// The monitors, primary first (Windows promises no order), each with its
// rectangle on the desktop; the handles hold until the next enumeration.
// Only the whole desktop is enumerated here: `dc` and `clip` must be null.
// When a host's window is the desktop, it is the one monitor. The first
// enumeration outside a host starts following the monitors: a change sends
// WM_DISPLAYCHANGE to every window outside a host, and a window that
// covered the whole screen is made to cover it again when no window manager
// does so.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC visit, LPARAM data);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The closest format there is; 0 only when none can draw to a window.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SwapBuffers(HDC dc);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);

// Messages of `window` (or of every window when it is null) in the range
// [first, last], both 0 meaning all; posted messages come before input.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
LRESULT DispatchMessage(const MSG* message);
// Blocks until a message arrives that was not there at the last look.
BOOL WaitMessage();
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Windows' display count: the cursor is hidden while the count is below 0.
int ShowCursor(BOOL show);
// The text goes to standard error and, when the backend can show one and no
// host's window is in use, into a small dialog with an OK button that blocks
// until it is dismissed or an end signal comes.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
LONG ChangeDisplaySettings(DEVMODE* mode, DWORD flags);
// Returns early once an end signal has come.
void Sleep(DWORD milliseconds);

// ---- Not Win32 ----------------------------------------------------------------

// Whether `window` lives inside a screen-saver host's window, whose owner
// keeps its size and its mode. Windows' own header has no such call:
// platform/Win32Api.h answers false there.
bool IsWindowInHost(HWND window);

// Whether the screen-saver host has taken its window back (destroyed it):
// the host ending the run, which a window that could not be made then
// follows from. Windows' header has none either: false there.
bool HostWindowTakenBack();

// ---- Used by the shell's tests only -----------------------------------------

// Other kinds of WM_SIZE and other system commands, which the window
// procedure leaves to DefWindowProc.
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_KEYMENU = 0xF100;

BOOL IsWindow(HWND window);
