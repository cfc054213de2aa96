/*
 * Copies a window's pixels out of the X server and measures the shape and symmetry of what is
 * bright in them. GrabPicture fills a HostPicture that the checks only read. FindLitBox bounds the
 * bright area, and both DiscFillsPicture and BestWedgeTurnMismatch start from that box, one to
 * test its place and roundness, the other to size the rings it samples.
 */
#include "tests/hosts/HostPicture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace {

// Brighter than the logo strip, which is drawn faint.
constexpr int kLitSum = 150;
constexpr int kChannelTolerance = 40;

int Sum(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

bool Close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    // Each channel is compared by itself, as int because an unsigned difference would wrap below
    // zero. A difference of 40 still passes, 41 fails.
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) >
        kChannelTolerance)
      return false;
  }
  return true;
}

// Sprite edges do not survive a turn pixel for pixel: a point matches when
// any pixel next to the turned point does.
bool MatchesNear(const HostPicture& picture, uint32_t pixel, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = std::clamp(x + dx, 0, picture.width - 1);
      const int ny = std::clamp(y + dy, 0, picture.height - 1);
      if (Close(pixel, picture.At(nx, ny))) return true;
    }
  }
  return false;
}

// Compares points on rings between 15% and 85% of the radius, 180 to a ring, with the same points
// turned by `degrees`, and returns the share that finds no match.
double TurnMismatch(const HostPicture& picture, double cx, double cy, double radius, double degrees) {
  const double turn = degrees * M_PI / 180.0;
  int samples = 0;
  int misses = 0;
  for (double r = 0.15 * radius; r <= 0.85 * radius; r += radius / 24) {
    for (int step = 0; step < 180; ++step) {
      const double theta = step * 2 * M_PI / 180;
      const int x = static_cast<int>(std::lround(cx + r * std::cos(theta)));
      const int y = static_cast<int>(std::lround(cy + r * std::sin(theta)));
      const int tx = static_cast<int>(std::lround(cx + r * std::cos(theta + turn)));
      const int ty = static_cast<int>(std::lround(cy + r * std::sin(theta + turn)));
      // Points that leave the picture before or after the turn count neither as samples nor as
      // misses, so a disc cut by the edges is judged by what is visible.
      if (x < 0 || y < 0 || tx < 0 || ty < 0 || x >= picture.width || tx >= picture.width ||
          y >= picture.height || ty >= picture.height)
        continue;
      ++samples;
      if (!MatchesNear(picture, picture.At(x, y), tx, ty)) ++misses;
    }
  }
  return samples == 0 ? 1.0 : static_cast<double>(misses) / samples;
}

}  // namespace

HostPicture GrabPicture(Display* display, Window window) {
  HostPicture picture;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return picture;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return picture;
  picture.width = attributes.width;
  picture.height = attributes.height;
  // Widened before multiplying, so the product is not computed in int.
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return picture;
}

int DistinctColours(const HostPicture& picture) {
  return static_cast<int>(std::unordered_set<uint32_t>(picture.pixels.begin(), picture.pixels.end()).size());
}

LitBox FindLitBox(const HostPicture& picture) {
  // Starts inside out, so the first bright pixel sets all four sides; with none, right stays -1
  // and the box reads as empty.
  LitBox box = {picture.width, picture.height, -1, -1};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (Sum(picture.At(x, y)) < kLitSum) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

bool DiscFillsPicture(const HostPicture& picture) {
  const LitBox box = FindLitBox(picture);
  const int width = box.right - box.left + 1;
  const int height = box.bottom - box.top + 1;
  // Also turns away a dark picture: at 400x300 its inside-out box has width -1 - 400 + 1 = -400,
  // below the 100 needed.
  if (width < picture.width / 4 || height < picture.height / 4) return false;
  // Within 3% of the window's size of its centre; a window's edges cut the
  // disc evenly on both sides, so that holds for a cut one too.
  const double slackX = 0.03 * picture.width + 2;
  const double slackY = 0.03 * picture.height + 2;
  // A picture 400 wide and 300 high allows 14 pixels sideways and 11 up or down.
  if (std::abs((box.left + box.right) / 2.0 - (picture.width - 1) / 2.0) > slackX ||
      std::abs((box.top + box.bottom) / 2.0 - (picture.height - 1) / 2.0) > slackY) {
    return false;
  }
  // Round within 8% where no edge cuts it.
  const bool cut =
      box.left == 0 || box.top == 0 || box.right == picture.width - 1 || box.bottom == picture.height - 1;
  // An uncut box of 200x190 passes, as 10 is within 16; 200x180 is off by 20 and fails.
  return cut || std::abs(width - height) <= 0.08 * std::max(width, height);
}

double BestWedgeTurnMismatch(const HostPicture& picture) {
  const LitBox box = FindLitBox(picture);
  if (box.right < box.left) return 1.0;
  // The scene is centred in its window; the box of a disc with an odd
  // number of lobes is not centred on it.
  const double cx = (picture.width - 1) / 2.0;
  const double cy = (picture.height - 1) / 2.0;
  // The shorter side sets the radius, which keeps the rings from reaching past the disc where the
  // box is longer.
  const double radius = std::min(box.right - box.left, box.bottom - box.top) / 2.0;
  double best = 1.0;
  // The wedge count is not known here, so 169 turns are tried and the lowest mismatch wins. With
  // 12 wedges, two of them span 60 degrees, which the quarter-degree steps hit exactly.
  for (double degrees = 30; degrees <= 72; degrees += 0.25) {
    best = std::min(best, TurnMismatch(picture, cx, cy, radius, degrees));
  }
  return best;
}
