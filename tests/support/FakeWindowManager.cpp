/*
 * Plays the window manager on a display connection of its own. The constructor publishes the
 * support properties on the root and then claims map requests; from there events wait in the queue
 * until Serve drains it, mapping windows and recording client messages in the public vectors.
 */
#include "tests/support/FakeWindowManager.h"

#include <X11/Xatom.h>

FakeWindowManager::FakeWindowManager(const Options& options)
    : options_(options), display_(XOpenDisplay(nullptr)) {
  root_ = DefaultRootWindow(display_);
  check_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
  const Atom checkAtom = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  // The check window carries its own id too, so a client can tell a live manager from a stale root
  // property.
  for (Window on : {root_, check_}) {
    XChangeProperty(display_, on, checkAtom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check_), 1);
  }
  spanHint_ = XInternAtom(display_, "_NET_WM_FULLSCREEN_MONITORS", False);
  state_ = XInternAtom(display_, "_NET_WM_STATE", False);
  std::vector<Atom> supported = {state_, XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False)};
  if (options_.spansMonitors) supported.push_back(spanHint_);
  XChangeProperty(display_, root_, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(supported.data()),
                  static_cast<int>(supported.size()));
  // From here on, other clients' maps of root children arrive as MapRequest instead of taking
  // effect.
  XSelectInput(display_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display_, False);
}

FakeWindowManager::~FakeWindowManager() {
  // Root properties outlive the connection; the check window goes with it.
  XDeleteProperty(display_, root_, XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
  XDeleteProperty(display_, root_, XInternAtom(display_, "_NET_SUPPORTED", False));
  XCloseDisplay(display_);
}

bool FakeWindowManager::Serve(Window window) {
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MapRequest) {
      if (options_.writesStatesOverOnMap) {
        XChangeProperty(display_, event.xmaprequest.window, state_, XA_ATOM, 32, PropModeReplace, nullptr, 0);
      }
      XMapWindow(display_, event.xmaprequest.window);
      // Stays true in later calls, even when the queue is empty.
      mapped_ |= event.xmaprequest.window == window;
    } else if (event.type == ClientMessage && event.xclient.window == window) {
      const long* data = event.xclient.data.l;
      if (event.xclient.message_type == spanHint_) {
        // Messages about other windows are dequeued and dropped.
        spanMessages.emplace_back(data, data + 5);
      } else if (event.xclient.message_type == state_ && data[0] == 1) {
        // Action 1 adds up to two states: {1, A, 0} records only A.
        for (int i = 1; i <= 2; ++i) {
          if (data[i] != 0) addedStates.push_back(static_cast<Atom>(data[i]));
        }
      }
    }
  }
  // The maps have taken effect on the server before the caller looks.
  XSync(display_, False);
  return mapped_;
}
