// Pixel formats and rendering contexts over GLX, behind the shared WGL calls
// (platform/linux/GlContexts.cpp). Pixel formats are the screen's GLX
// frame-buffer configurations, numbered from 1 in the server's order.
#include <GL/glx.h>

#include <climits>
#include <unordered_map>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

struct ConfigList {
  GLXFBConfig* configs = nullptr;
  int count = 0;
};

const ConfigList& Configs(Display* display) {
  static ConfigList list;
  if (!list.configs) {
    // The first GLX call: the GL library's start on this display.
    LostReplyCall startingGl;
    list.configs = glXGetFBConfigs(display, DefaultScreen(display), &list.count);
    // Without a list (a server without GLX, or gone) there are none to count.
    if (!list.configs || list.count < 0) list.count = 0;
  }
  return list;
}

// The depth of each of the screen's visuals, read once: asking for a
// configuration's visual one at a time searches the whole list each time.
int VisualDepth(Display* display, VisualID id) {
  static std::unordered_map<VisualID, int> depths;
  if (depths.empty()) {
    XVisualInfo wanted = {};
    wanted.screen = DefaultScreen(display);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    for (int i = 0; i < count; ++i) depths[visuals[i].visualid] = visuals[i].depth;
    if (visuals) XFree(visuals);
  }
  const auto found = depths.find(id);
  return found == depths.end() ? 0 : found->second;
}

int Attribute(Display* display, GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(display, config, attribute, &value);
  return value;
}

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
  return have < want ? (want - have) * shortWeight : (have - want) * longWeight;
}

// The cost of a configuration, or a value of at least `limit` as soon as
// the sum reaches it: every term adds, and the screen has hundreds of
// configurations, each attribute of each a call through the GL loader.
long Cost(Display* display, GLXFBConfig config, const PIXELFORMATDESCRIPTOR& wanted, long limit) {
  auto get = [&](int attribute) { return Attribute(display, config, attribute); };
  long cost = 0;
  auto over = [&](long term) {
    cost += term;
    return cost >= limit;
  };
  // Stereo first: few servers have it, so it costs every configuration
  // alike, and once the best so far is found the rest stop right there.
  if (over((get(GLX_STEREO) != 0) != ((wanted.dwFlags & PFD_STEREO) != 0) ? 1000 : 0) ||
      over((get(GLX_DOUBLEBUFFER) != 0) != ((wanted.dwFlags & PFD_DOUBLEBUFFER) != 0) ? 10000000 : 0) ||
      over(SizeCost(get(GLX_DEPTH_SIZE), wanted.cDepthBits, 100000, 10)) ||
      over(SizeCost(get(GLX_BUFFER_SIZE), wanted.cColorBits, 10000, 100)) ||
      over(SizeCost(get(GLX_ALPHA_SIZE), wanted.cAlphaBits, 10000, 0)) ||
      over(SizeCost(get(GLX_STENCIL_SIZE), wanted.cStencilBits, 10000, 10)))
    return cost;
  // Never asked for: slow or odd configurations and multisampling.
  const int caveat = get(GLX_CONFIG_CAVEAT);
  if (over(caveat == GLX_SLOW_CONFIG ? 50000 : caveat == GLX_NON_CONFORMANT_CONFIG ? 100 : 0)) return cost;
  const int accum = get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                    get(GLX_ACCUM_ALPHA_SIZE);
  if (over(SizeCost(accum, wanted.cAccumBits, 1000, 1)) ||
      over(SizeCost(get(GLX_AUX_BUFFERS), wanted.cAuxBuffers, 1000, 1)) ||
      over(get(GLX_SAMPLES) > 0 ? 500 : 0))
    return cost;
  // Visuals of another depth than the screen's need their own colormap.
  over(VisualDepth(display, static_cast<VisualID>(get(GLX_VISUAL_ID))) !=
               DefaultDepth(display, DefaultScreen(display))
           ? 300
           : 0);
  return cost;
}

// GLX's own choice for the main things asked, as an index into the list,
// or -1: a good first bound for the search.
int FirstGuess(Display* display, const ConfigList& list, const PIXELFORMATDESCRIPTOR& wanted) {
  const int attributes[] = {GLX_DRAWABLE_TYPE,
                            GLX_WINDOW_BIT,
                            GLX_RENDER_TYPE,
                            GLX_RGBA_BIT,
                            GLX_X_RENDERABLE,
                            True,
                            GLX_DOUBLEBUFFER,
                            (wanted.dwFlags & PFD_DOUBLEBUFFER) != 0,
                            GLX_DEPTH_SIZE,
                            wanted.cDepthBits,
                            GLX_BUFFER_SIZE,
                            wanted.cColorBits,
                            None};
  int count = 0;
  GLXFBConfig* chosen = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  int guess = -1;
  for (int i = 0; chosen && count > 0 && i < list.count && guess < 0; ++i) {
    if (list.configs[i] == chosen[0]) guess = i;
  }
  if (chosen) XFree(chosen);
  return guess;
}

// The number of the closest configuration to `wanted`, 0 when none can draw
// to a window. Missing features cost more the more they matter: double
// buffering most, then depth, colour, stencil and the rest; stereo, which
// few servers have, costs little, so it never makes the choice fail.
int ClosestPixelFormat(Display* display, const PIXELFORMATDESCRIPTOR& wanted) {
  const ConfigList& list = Configs(display);
  int best = 0;  // 1-based; 0 for none
  long bestCost = LONG_MAX;
  const int guess = FirstGuess(display, list, wanted);
  if (guess >= 0 && CanDrawToWindow(display, list.configs[guess])) {
    bestCost = Cost(display, list.configs[guess], wanted, LONG_MAX);
    best = guess + 1;
  }
  for (int i = 0; i < list.count; ++i) {
    if (i == guess) continue;
    // The first of the cheapest wins: one before the best so far wins a tie.
    const bool earlier = best > i + 1;
    const long limit = earlier && bestCost < LONG_MAX ? bestCost + 1 : bestCost;
    const long cost = Cost(display, list.configs[i], wanted, limit);
    if (cost < limit && CanDrawToWindow(display, list.configs[i])) {
      bestCost = cost;
      best = i + 1;
    }
  }
  return best;
}

}  // namespace

GLXFBConfig PixelFormatConfig(Display* display, int format) {
  const ConfigList& list = Configs(display);
  if (format < 1 || format > list.count || !CanDrawToWindow(display, list.configs[format - 1]))
    return nullptr;
  return list.configs[format - 1];
}

int ChoosePixelFormat(const PIXELFORMATDESCRIPTOR& wanted) {
  return ClosestPixelFormat(Connection(), wanted);
}

bool PixelFormatUsable(int format) { return PixelFormatConfig(Connection(), format) != nullptr; }

void* CreateContext(WindowRecord& record) {
  Display* display = Connection();
  GLXFBConfig config = PixelFormatConfig(display, record.pixelFormat);
  if (!config) return nullptr;
  return glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
}

bool MakeCurrent(WindowRecord* record, void* context) {
  Display* display = Connection();
  if (!record) {
    glXMakeCurrent(display, None, nullptr);
    return true;
  }
  ErrorTrap trap(display);
  return glXMakeCurrent(display, NativeOf(*record), static_cast<GLXContext>(context)) && !trap.Failed();
}

void DeleteContext(void* context) { glXDestroyContext(Connection(), static_cast<GLXContext>(context)); }

bool SwapBuffers(WindowRecord& record) {
  glXSwapBuffers(Connection(), NativeOf(record));
  return true;
}

}  // namespace platform::x11
