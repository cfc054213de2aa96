#include "platform/x11/KeyMessages.h"

#include <X11/Xutil.h>

#include <bitset>

#include "platform/x11/KeyCodes.h"
#include "platform/x11/MessageQueue.h"

namespace platform::x11 {
namespace {

// Which keys are down, for the previous-state bit of repeated presses.
std::bitset<256> keysDown;

// lParam of a key message: repeat count, scan code, the Alt context bit, the
// previous key state and the transition bit.
LPARAM KeyParameters(const XKeyEvent& event, bool alt, bool wasDown, bool release) {
  DWORD value = 1;
  // X key codes are the evdev scan codes plus 8.
  value |= (static_cast<DWORD>(event.keycode - 8) & 0xFF) << 16;
  if (alt) value |= 1u << 29;
  if (wasDown) value |= 1u << 30;
  if (release) value |= 1u << 31;
  return static_cast<LPARAM>(value);
}

}  // namespace

void QueueKeyMessage(HWND window, XKeyEvent& event) {
  const KeySym unshifted = XLookupKeysym(&event, 0);
  KeySym interpreted = NoSymbol;
  char text[8];
  XLookupString(&event, text, sizeof text, &interpreted, nullptr);
  const WPARAM code = VirtualKeyFor(unshifted, interpreted);
  if (code == 0) return;

  const bool release = event.type == KeyRelease;
  // The state is the one before this event, so a press of Alt itself counts.
  const bool alt = (event.state & Mod1Mask) != 0 || (!release && code == VK_MENU);
  const bool wasDown = release || keysDown[code];
  keysDown[code] = !release;
  // Alt makes system keys, and F10 alone is the menu key.
  const bool system = alt || code == VK_F10;
  const UINT message = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  QueueInput(window, message, code, KeyParameters(event, alt, wasDown, release));
}

}  // namespace platform::x11
