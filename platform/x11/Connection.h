#pragma once
// The one connection to the X server behind every window of the process.
#include <X11/Xlib.h>

#include <vector>

namespace platform::x11 {

// Opened on first use from $DISPLAY; null when there is no usable display.
// X errors never end the program; losing the server does, with a message.
Display* Connection();

// The atom of `name`, interned once.
Atom AtomNamed(const char* name);

// The values of a 32-bit property of `type`; empty when it is missing, of
// another type, or the window is gone.
std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property, Atom type);

// True when an EWMH window manager runs on the display.
bool HasWindowManager(Display* display);

// Catches the X errors of the requests made while it lives, so that calls
// which must answer at once (context binding, window creation) can.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server's answers; true when any request failed. The
  // trap's last call: it ends without another wait.
  bool Failed();

 private:
  Display* display_;
  bool answered_ = false;
};

}  // namespace platform::x11
