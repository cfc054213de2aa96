/*
 * Finds the lit pixels inside one monitor's rectangle of a screen capture, averages their
 * positions, and judges whether the result is a centred picture with its strip. Distances are in
 * units scaled from the monitor's height, so the same limits serve every size.
 */
#include "tests/support/MonitorPicture.h"

#include <cmath>

namespace {

// A picture's scale: half the monitor's height is 5.5 units at the plane of
// the sprites and the strip.
double PixelsPerUnit(const MonitorSpec& m) { return m.height / 2.0 / 5.5; }

}  // namespace

bool Lit(const uint8_t* p, int threshold) { return p[0] + p[1] + p[2] > threshold; }

std::ostream& operator<<(std::ostream& out, const MonitorPicture& p) {
  return out << p.lit << " lit pixels centred at " << p.centreX << "," << p.centreY << ", " << p.logo
             << " lit in the logo strip's place";
}

MonitorPicture Read(const ScreenPixels& screen, const MonitorSpec& m) {
  MonitorPicture picture;
  const double unit = PixelsPerUnit(m);
  const double middleX = m.x + m.width / 2.0;
  const double middleY = m.y + m.height / 2.0;
  double sumX = 0;
  double sumY = 0;
  for (int y = m.y; y < m.y + m.height; ++y) {
    if (std::fabs(y + 0.5 - middleY) > 4.5 * unit) continue;
    for (int x = m.x; x < m.x + m.width; ++x) {
      if (!Lit(screen.At(x, y), 48)) continue;
      // Half is added because a pixel's centre lies half a pixel past its index.
      ++picture.lit;
      sumX += x + 0.5;
      sumY += y + 0.5;
    }
  }
  // With nothing lit the centre stays 0,0 instead of dividing by zero.
  if (picture.lit > 0) {
    picture.centreX = sumX / picture.lit;
    picture.centreY = sumY / picture.lit;
  }
  for (int y = static_cast<int>(middleY + 4.875 * unit); y < middleY + 5.125 * unit; ++y) {
    for (int x = static_cast<int>(middleX + 3 * unit); x < middleX + 7 * unit; ++x) {
      picture.logo += Lit(screen.At(x, y), 12);
    }
  }
  return picture;
}

bool Centred(const MonitorPicture& picture, const MonitorSpec& m) {
  // At 640 by 480 more than 6144 pixels must be lit, so a few stray ones cannot pass as a picture.
  return picture.lit > m.width * m.height / 50 && std::fabs(picture.centreX - (m.x + m.width / 2.0)) <= 3 &&
         std::fabs(picture.centreY - (m.y + m.height / 2.0)) <= 3 && picture.logo > 100;
}
