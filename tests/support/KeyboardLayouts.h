#pragma once
// The keyboard layouts the key tests run under, set on the test's X server
// as a user sets them (setxkbmap, and the group a layout switch locks), and
// keys pressed through XTest by their place on the board.
#include <X11/Xlib.h>

#include <ostream>

struct KeyboardLayout {
  const char* name;     // for the tests' names
  const char* layouts;  // setxkbmap's -layout: one layout a group
  int group;            // the active group, from 0
};

// US, French AZERTY, Russian, German QWERTZ, and US with Russian as the
// second group, which is the active one.
extern const KeyboardLayout kKeyboardLayouts[5];

inline void PrintTo(const KeyboardLayout& layout, std::ostream* out) { *out << layout.name; }

// Sets `layout` on the server of `display` and locks its group; false, with
// the reason in the test's failures, when it cannot be set.
bool UseKeyboardLayout(Display* display, const KeyboardLayout& layout);

// The keycode of the key named `name` (XKB's names: AE01, AB07, ESC); 0
// when the keyboard has no such key.
KeyCode KeycodeNamed(Display* display, const char* name);

// A press and release of the key named `name` through XTest, synced: the
// server has sent the events once this returns.
void TapKeyNamed(Display* display, const char* name);
