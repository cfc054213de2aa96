// The one connection to the compositor: its globals, its outputs, EGL on it,
// and its loss, which ends the run as the X server's does.
#include <errno.h>
#include <poll.h>
#include <unistd.h>

// clang-format off
#include <EGL/egl.h>
#include <EGL/eglext.h>
// clang-format on

#include <csignal>
#include <cstdlib>

#include "fractional-scale-v1-client-protocol.h"
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "platform/linux/LostConnection.h"
#include "platform/wayland/Layer.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// Filled by the listeners below while the connection opens. It outlives a failed OpenConnection,
// so a later attempt finds the display and what was bound still here.
Globals globals = {};
// Set only once EGL is up as well. Until then TheGlobals gives null, so code that runs during the
// opening uses `globals` or EglDisplay() instead.
bool connected = false;

// Callers have no path for a return: DispatchPending would go on using the dead display.
[[noreturn]] void EndOnLostConnection() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  subset::EndOnLostConnection("the Wayland compositor", name && *name ? name : "wayland-0");
}

// ---- Outputs: their mode and scale.

Output* FindOutput(wl_output* output) {
  // The pointer is good only until an output is announced or removed, since either can move the
  // vector's entries.
  for (Output& each : globals.outputs) {
    if (each.output == output) return &each;
  }
  return nullptr;
}

void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t) {}

void OnMode(void*, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
  Output* found = FindOutput(output);
  // A compositor may also report modes that are not in use; only the current one sets the size.
  if (!found || !(flags & WL_OUTPUT_MODE_CURRENT)) return;
  found->width = width;
  found->height = height;
}

void OnDone(void*, wl_output*) {}

void OnScale(void*, wl_output* output, int32_t factor) {
  if (Output* found = FindOutput(output)) found->scale = factor > 0 ? factor : 1;
}

// Outputs are bound at version 2: later events never come.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};

// ---- The shell's liveness check.

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

// A compositor may treat a client that leaves pings unanswered as hung.
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// ---- Globals as they are announced.

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  // The lower of the two versions: offered 6 and wanted 4 binds 4, offered 3 binds 3. Asking for
  // more than is offered is a protocol error, which ends the connection.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted));
}

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  const std::string kind = interface;
  if (kind == wl_compositor_interface.name) {
    globals.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (kind == wl_shm_interface.name) {
    globals.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (kind == wl_seat_interface.name && !globals.seat) {
    // The first seat announced is kept and later ones are ignored.
    globals.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    WatchSeat(globals.seat);
  } else if (kind == wl_output_interface.name) {
    // Size 0 marks an output whose mode has not arrived; MainOutput and SpannedOutputs pass over
    // it. The registry's name is kept because a removal gives nothing else.
    Output output = {Bind<wl_output>(registry, name, &wl_output_interface, version, 2), name, 0, 0, 1};
    globals.outputs.push_back(output);
    // No pointer to the entry is handed over, as push_back may move it; the handlers look it up by
    // its wl_output.
    wl_output_add_listener(output.output, &kOutputListener, nullptr);
  } else if (kind == xdg_wm_base_interface.name) {
    globals.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(globals.wmBase, &kWmBaseListener, nullptr);
  } else if (kind == zxdg_decoration_manager_v1_interface.name) {
    globals.decorations =
        Bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (kind == zwp_idle_inhibit_manager_v1_interface.name) {
    globals.idleInhibitor =
        Bind<zwp_idle_inhibit_manager_v1>(registry, name, &zwp_idle_inhibit_manager_v1_interface, version, 1);
  } else if (kind == wp_fractional_scale_manager_v1_interface.name) {
    globals.fractionalScale = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (kind == wp_viewporter_interface.name) {
    globals.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  }
}

// Names of other globals match no output and are ignored. The erase invalidates the iterator, so
// the loop must end there.
void OnGlobalRemove(void*, wl_registry*, uint32_t name) {
  for (auto it = globals.outputs.begin(); it != globals.outputs.end(); ++it) {
    if (it->name != name) continue;
    wl_output_destroy(it->output);
    globals.outputs.erase(it);
    return;
  }
}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && *name ? name : "wayland-0";
}

bool StartEgl(std::string* failure) {
  globals.egl = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, globals.display, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (globals.egl == EGL_NO_DISPLAY || !eglInitialize(globals.egl, &major, &minor)) {
    *failure = "no EGL on the Wayland compositor " + DisplayName();
    return false;
  }
  // EGL starts out with OpenGL ES as its current API, and eglCreateContext makes contexts for
  // whichever is bound.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *failure = "no desktop OpenGL through EGL on the Wayland compositor " + DisplayName();
    return false;
  }
  // This first call also fills the list that later format numbers index, so it must follow
  // eglInitialize.
  if (PixelFormats().empty()) {
    *failure = "no EGL configuration with 8-bit red, green and blue for OpenGL windows on " + DisplayName();
    return false;
  }
  return true;
}

}  // namespace

bool OpenConnection(std::string* failure) {
  if (connected) return true;
  // A dead compositor must show as a failed call, not kill us by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // After an attempt that failed past this point, the display is reused and nothing is bound
  // twice.
  if (!globals.display) {
    globals.display = wl_display_connect(nullptr);
    if (!globals.display) {
      *failure = "cannot connect to the Wayland compositor " + DisplayName();
      return false;
    }
    globals.registry = wl_display_get_registry(globals.display);
    wl_registry_add_listener(globals.registry, &kRegistryListener, nullptr);
    // The globals, then the first events of each (outputs' modes and scales).
    Roundtrip();
    // OnGlobal sends its bind requests during the first trip, so the outputs' answers are certain
    // to be in only after a second.
    Roundtrip();
  }
  if (!globals.compositor || !globals.wmBase) {
    *failure = "the Wayland compositor " + DisplayName() + " offers no xdg-shell windows";
    return false;
  }
  if (!StartEgl(failure)) return false;
  connected = true;
  return true;
}

Globals* TheGlobals() { return connected ? &globals : nullptr; }

// The display keeps its first fatal error, so this may be asked well after the call that met it.
void CheckConnection() {
  if (globals.display && wl_display_get_error(globals.display) != 0) EndOnLostConnection();
}

void Roundtrip() {
  if (wl_display_roundtrip(globals.display) < 0) EndOnLostConnection();
}

// `configured` is a reference to a flag that a listener sets while Roundtrip dispatches, so the
// loop sees it change. A flag already set costs no trip.
bool WaitForFirstConfigure(const bool& configured) {
  constexpr int kRoundtripsForConfigure = 20;
  for (int trips = 0; !configured && trips < kRoundtripsForConfigure; ++trips) Roundtrip();
  return configured;
}

void DispatchPending() {
  wl_display* display = globals.display;
  if (!display) return;
  // Preparing to read fails while events are still queued, so those are dispatched first. Once it
  // succeeds, every path must either read or cancel.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) EndOnLostConnection();
  }
  // EAGAIN means the socket is full: the rest stays buffered for a later flush and is no loss of
  // the connection.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    EndOnLostConnection();
  }
  pollfd ready = {wl_display_get_fd(display), POLLIN, 0};
  // A hang-up also makes poll return above 0, so a vanished compositor is noticed by the read that
  // follows.
  if (poll(&ready, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) EndOnLostConnection();
  } else {
    wl_display_cancel_read(display);
  }
  // Reading only queues the events; the handlers run here, and the flush after it sends the
  // requests they made.
  if (wl_display_dispatch_pending(display) < 0) EndOnLostConnection();
  if (wl_display_flush(display) < 0 && errno != EAGAIN) EndOnLostConnection();
}

EGLDisplay EglDisplay() { return globals.egl; }

// Skips outputs without a mode yet. The pointer has the same short life as FindOutput's.
const Output* MainOutput() {
  for (const Output& output : globals.outputs) {
    if (output.width > 0 && output.height > 0) return &output;
  }
  return nullptr;
}

std::vector<PlacedOutput> SpannedOutputs() {
  std::vector<PlacedOutput> placed;
  if (!globals.viewporter) return placed;
  const Output* main = MainOutput();
  if (!main) return placed;
  // Two outputs of 1920x1080 and 2560x1440 give the rectangles 0 to 1920 and 1920 to 4480 across,
  // both with their top at 0.
  placed.push_back({main->output, {0, 0, main->width, main->height}});
  for (const Output& output : globals.outputs) {
    // The main output is already placed, and it need not be the first entry if an earlier one has
    // no mode.
    if (&output == main || output.width <= 0 || output.height <= 0) continue;
    const LONG left = placed.back().rect.right;
    placed.push_back({output.output, {left, 0, left + output.width, output.height}});
  }
  // A single output is reported as none, which callers take as the sign to use MainOutput's size.
  if (placed.size() < 2) placed.clear();
  return placed;
}

}  // namespace platform::wayland
