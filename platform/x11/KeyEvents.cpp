// X key events as the shared key messages (platform/linux/Keys.cpp), with
// each key's symbol in the active group and its XKB name, read again when
// the server announces a new keymap.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string_view>

#include "platform/x11/Layer.h"

namespace platform::x11 {
namespace {

// The keyboard's key names, read at the first key and again after the server
// announces a new keymap (setxkbmap, a desktop's layout settings).
XkbDescPtr keyNames = nullptr;
// XKB's event number; -1 without the extension.
int xkbEvent = -1;

void ForgetKeyNames() {
  if (keyNames) XkbFreeKeyboard(keyNames, 0, True);
  keyNames = nullptr;
}

// The XKB name of the key, such as AB07; empty when the server has none.
std::string_view KeyName(Display* display, unsigned keycode) {
  if (!keyNames) {
    keyNames = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyNames) return {};
    if (XkbGetNames(display, XkbKeyNamesMask, keyNames) != Success) {
      ForgetKeyNames();
      return {};
    }
  }
  if (!keyNames->names || !keyNames->names->keys || keycode < keyNames->min_key_code ||
      keycode > keyNames->max_key_code)
    return {};
  const char* name = keyNames->names->keys[keycode].name;
  return {name, strnlen(name, XkbKeyNameLength)};
}

// The key's symbol in the group the event's state has active, without any
// modifier: the key as the user's current layout labels it.
KeySym UnshiftedSymbol(const XKeyEvent& event) {
  KeySym symbol = NoSymbol;
  unsigned consumed = 0;
  const unsigned groupOnly = XkbBuildCoreState(0, XkbGroupForCoreState(event.state));
  if (!XkbLookupKeySym(event.display, event.keycode, groupOnly, &consumed, &symbol)) return NoSymbol;
  return symbol;
}

}  // namespace

void WatchKeymapChanges(Display* display) {
  int opcode = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor)) {
    xkbEvent = -1;
    return;
  }
  constexpr unsigned kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(display, XkbUseCoreKbd, kChanges, kChanges);
}

bool FollowKeymapEvent(XEvent& event) {
  if (xkbEvent < 0 || event.type != xkbEvent) return false;
  XkbEvent& change = reinterpret_cast<XkbEvent&>(event);
  // Xlib rereads a new keyboard's symbols by itself, a changed map's when told.
  if (change.any.xkb_type == XkbMapNotify) XkbRefreshKeyboardMapping(&change.map);
  ForgetKeyNames();
  return true;
}

void QueueKeyMessage(HWND window, XKeyEvent& event) {
  KeySym interpreted = NoSymbol;
  char text[8];
  XLookupString(&event, text, sizeof text, &interpreted, nullptr);
  subset::KeyEvent key = {};
  key.unshifted = static_cast<uint32_t>(UnshiftedSymbol(event));
  key.interpreted = static_cast<uint32_t>(interpreted);
  key.keyName = KeyName(event.display, event.keycode);
  // X key codes are the evdev scan codes plus 8.
  key.scanCode = event.keycode - 8;
  key.release = event.type == KeyRelease;
  key.altHeld = (event.state & Mod1Mask) != 0;
  subset::QueueKeyMessage(window, key);
}

}  // namespace platform::x11
