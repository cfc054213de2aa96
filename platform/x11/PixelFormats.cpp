/*
 * Scores the screen's GLX configurations against a Win32 pixel format request and gives each
 * window record the one chosen. The usual path is GetDC, ChoosePixelFormat for a number, then
 * SetPixelFormat, which turns that number back into a configuration and creates the X window with
 * its visual. Both steps index the same cached list, so a number keeps its meaning between them.
 * The window record holds the state: its device context, the use count and the format.
 */
#include "platform/x11/PixelFormats.h"

#include <climits>

#include "platform/x11/Connection.h"
#include "platform/x11/NativeWindow.h"
#include "platform/x11/TestSeams.h"
#include "platform/x11/WindowRecord.h"

namespace platform::x11 {
namespace {

struct ConfigList {
  GLXFBConfig* configs = nullptr;
  int count = 0;
};

const ConfigList& Configs(Display* display) {
  static ConfigList list;
  // Fetched once and then kept, since format numbers are positions in this array. While the
  // pointer is null, each call asks the server again.
  if (!list.configs) list.configs = glXGetFBConfigs(display, DefaultScreen(display), &list.count);
  return list;
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(display, config, attribute, &value);
  return value;
}

// The window is later created with the configuration's visual, so one without a visual is refused
// here, as are those that cannot render RGBA to a window.
bool CanDrawToWindow(Display* display, GLXFBConfig config) {
  const int visualType = Attribute(display, config, GLX_X_VISUAL_TYPE);
  return (Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
         (Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
         Attribute(display, config, GLX_X_RENDERABLE) && Attribute(display, config, GLX_VISUAL_ID) != 0 &&
         (visualType == GLX_TRUE_COLOR || visualType == GLX_DIRECT_COLOR);
}

// Too little of a size costs `shortWeight` per bit, more than asked
// `longWeight` per bit.
long SizeCost(int have, int want, long shortWeight, long longWeight) {
  // With 24 depth bits wanted at weights 100000 and 10, having 16 costs 800000 and having 32 costs
  // 80.
  return have < want ? (want - have) * shortWeight : (have - want) * longWeight;
}

// Lower is closer. The penalties add up, so a large one can be outweighed: the wrong buffering
// costs as much as 100 missing depth bits.
long Cost(Display* display, GLXFBConfig config, const PIXELFORMATDESCRIPTOR& wanted) {
  auto get = [&](int attribute) { return Attribute(display, config, attribute); };
  const bool doubleBuffer = get(GLX_DOUBLEBUFFER) != 0;
  const bool stereo = get(GLX_STEREO) != 0;
  long cost = 0;
  if (doubleBuffer != ((wanted.dwFlags & PFD_DOUBLEBUFFER) != 0)) cost += 10000000;
  if (stereo != ((wanted.dwFlags & PFD_STEREO) != 0)) cost += 1000;
  cost += SizeCost(get(GLX_DEPTH_SIZE), wanted.cDepthBits, 100000, 10);
  cost += SizeCost(get(GLX_BUFFER_SIZE), wanted.cColorBits, 10000, 100);
  // Surplus alpha bits are free here, though they may still count in the buffer size above.
  cost += SizeCost(get(GLX_ALPHA_SIZE), wanted.cAlphaBits, 10000, 0);
  cost += SizeCost(get(GLX_STENCIL_SIZE), wanted.cStencilBits, 10000, 10);
  const int accum = get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                    get(GLX_ACCUM_ALPHA_SIZE);
  cost += SizeCost(accum, wanted.cAccumBits, 1000, 1);
  cost += SizeCost(get(GLX_AUX_BUFFERS), wanted.cAuxBuffers, 1000, 1);
  // Never asked for: multisampling, slow or odd configurations, and visuals
  // of another depth than the screen's, which need their own colormap.
  if (get(GLX_SAMPLES) > 0) cost += 500;
  const int caveat = get(GLX_CONFIG_CAVEAT);
  if (caveat == GLX_SLOW_CONFIG) cost += 50000;
  if (caveat == GLX_NON_CONFORMANT_CONFIG) cost += 100;
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
  if (visual) {
    if (visual->depth != DefaultDepth(display, DefaultScreen(display))) cost += 300;
    XFree(visual);
  }
  return cost;
}

}  // namespace

int ClosestPixelFormat(Display* display, const PIXELFORMATDESCRIPTOR& wanted) {
  const ConfigList& list = Configs(display);
  int best = 0;
  long bestCost = LONG_MAX;
  for (int i = 0; i < list.count; ++i) {
    if (!CanDrawToWindow(display, list.configs[i])) continue;
    const long cost = Cost(display, list.configs[i], wanted);
    // The strict comparison keeps the earlier configuration when costs are equal.
    if (cost < bestCost) {
      bestCost = cost;
      best = i + 1;
    }
  }
  return best;
}

GLXFBConfig PixelFormatConfig(Display* display, int format) {
  const ConfigList& list = Configs(display);
  // Drawability is tested again because the caller may pass a number that ClosestPixelFormat did
  // not return.
  if (format < 1 || format > list.count || !CanDrawToWindow(display, list.configs[format - 1]))
    return nullptr;
  return list.configs[format - 1];
}

}  // namespace platform::x11

namespace x11 = platform::x11;

using x11::SubsetCall;

HDC GetDC(HWND window) {
  if (x11::ShouldFailForTest(SubsetCall::kGetDC)) return nullptr;
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record) return nullptr;
  // CS_OWNDC: a window has one device context, the same on every call.
  ++record->dcUses;
  return record->dc;
}

// Only lowers the use count; the device context stays with the record. A foreign context or a
// release without a matching GetDC returns 0.
int ReleaseDC(HWND window, HDC dc) {
  x11::WindowRecord* record = x11::FindWindowRecord(window);
  if (!record || record->dc != dc || record->dcUses == 0) return 0;
  --record->dcUses;
  return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (x11::ShouldFailForTest(SubsetCall::kChoosePixelFormat)) return 0;
  Display* display = x11::Connection();
  if (!display || !descriptor || !x11::FindWindowRecordByDc(dc)) return 0;
  return x11::ClosestPixelFormat(display, *descriptor);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (x11::ShouldFailForTest(SubsetCall::kSetPixelFormat)) return FALSE;
  Display* display = x11::Connection();
  x11::WindowRecord* record = x11::FindWindowRecordByDc(dc);
  if (!display || !record) return FALSE;
  GLXFBConfig config = x11::PixelFormatConfig(display, format);
  if (!config) return FALSE;
  // A window's format is set once, as on Windows; its X window is made
  // with the format's visual, so that must not exist yet.
  if (record->pixelFormat) return record->pixelFormat == config;
  if (record->native != None) return FALSE;
  // Stored before the window is made, because CreateNativeWindow reads it to pick the visual and
  // depth.
  record->pixelFormat = config;
  if (x11::CreateNativeWindow(*record)) return TRUE;
  // Cleared again so that a later call can try another format.
  record->pixelFormat = nullptr;
  return FALSE;
}
