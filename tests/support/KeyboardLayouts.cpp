// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include "tests/support/KeyboardLayouts.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

extern char** environ;

// The order is layouts string, then group. In the last entry "us,ru" loads two groups and 1 picks
// the second, so Russian is active while US stays loaded.
const KeyboardLayout kKeyboardLayouts[5] = {
    {"us", "us", 0}, {"fr", "fr", 0}, {"ru", "ru", 0}, {"de", "de", 0}, {"us_ru_second", "us,ru", 1},
};

// Three steps that depend on each other: setxkbmap replaces the keymap through its own connection,
// the group is then locked on that new map, and the state is read back to confirm it.
bool UseKeyboardLayout(Display* display, const KeyboardLayout& layout) {
  const std::string server = DisplayString(display);
  const char* argv[] = {"setxkbmap", "-display", server.c_str(), "-layout", layout.layouts, nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    ADD_FAILURE() << "cannot run setxkbmap";
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "setxkbmap -layout " << layout.layouts << " failed";
    return false;
  }
  if (!XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(layout.group))) {
    ADD_FAILURE() << "cannot lock group " << layout.group;
    return false;
  }
  XkbStateRec state;
  // XkbLockGroup only queues a request, so its success proves little. This query makes a round
  // trip and shows the group the server settled on; group 1 with a single layout loaded would not
  // come back as 1.
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success || state.group != layout.group) {
    ADD_FAILURE() << "group " << layout.group << " is not the active one";
    return false;
  }
  return true;
}

KeyCode KeycodeNamed(Display* display, const char* name) {
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (!keyboard) return 0;
  KeyCode found = 0;
  if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
      keyboard->names->keys) {
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code) {
      // XKB names hold at most four characters and have no terminator when full, as with AE01. The
      // bounded compare stops there, and a shorter name such as ESC must match its zero padding
      // too.
      if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0)
        found = static_cast<KeyCode>(code);
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return found;
}

void TapKeyNamed(Display* display, const char* name) {
  const KeyCode code = KeycodeNamed(display, name);
  // A failed ASSERT returns from this function only: no key is sent, and the caller carries on.
  ASSERT_NE(code, 0) << "no key named " << name;
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}
