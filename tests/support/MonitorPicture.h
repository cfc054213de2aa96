#pragma once
// One picture per monitor, as a user sees it: where the lit pixels of a
// monitor's rectangle are centred and whether its logo strip is lit.
#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/support/Monitors.h"

// The screen as another client reads it, top row first.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool Lit(const uint8_t* p, int threshold);

// What one monitor's rectangle of the screen shows.
struct MonitorPicture {
  int lit = 0;
  double centreX = 0;
  double centreY = 0;
  int logo = 0;
};

std::ostream& operator<<(std::ostream& out, const MonitorPicture& p);

// The centre of the lit pixels, from the rows within 4.5 units of the
// monitor's middle (the strip lies below them, and as many rows above go
// too, so that a centred picture stays centred), and the lit pixels where
// the strip goes: 3 to 7 units right of the centre, 4.875 to 5.125 below.
MonitorPicture Read(const ScreenPixels& screen, const MonitorSpec& m);

// A whole picture centred on the monitor, with its strip.
bool Centred(const MonitorPicture& picture, const MonitorSpec& m);
