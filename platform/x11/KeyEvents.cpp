// X key events as the shared key messages (platform/linux/Keys.cpp).
#include <X11/Xutil.h>

#include "platform/x11/Layer.h"

namespace platform::x11 {

void QueueKeyMessage(HWND window, XKeyEvent& event) {
  const KeySym unshifted = XLookupKeysym(&event, 0);
  KeySym interpreted = NoSymbol;
  char text[8];
  XLookupString(&event, text, sizeof text, &interpreted, nullptr);
  subset::KeyEvent key = {};
  key.unshifted = static_cast<uint32_t>(unshifted);
  key.interpreted = static_cast<uint32_t>(interpreted);
  // X key codes are the evdev scan codes plus 8.
  key.scanCode = event.keycode - 8;
  key.release = event.type == KeyRelease;
  key.altHeld = (event.state & Mod1Mask) != 0;
  subset::QueueKeyMessage(window, key);
}

}  // namespace platform::x11
