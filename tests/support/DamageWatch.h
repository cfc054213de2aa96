#pragma once
// A program's frames seen from outside, as damage to the screen: a swap
// damages it, so a program needs nothing built in to be counted.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

struct DamageWatch {
  Display* display = nullptr;
  int eventBase = 0;
  Damage damage = None;
  unsigned long lastFrameTime = 0;
  bool seenFrame = false;

  // Watches the whole screen of `display` from now on; false when the
  // server has no DAMAGE extension.
  bool Open(Display* on);
  // Waits up to `timeoutMs` for damage; true when a new frame showed.
  bool NextFrame(int timeoutMs);
};
