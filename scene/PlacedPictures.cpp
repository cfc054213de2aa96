// The scene's picture on several places of one window, such as the monitors
// a full-screen window covers: one clear, clock tick and layer update a
// frame, then a picture on each place.
#include <GL/gl.h>

#include "scene/KaleidoscopeScene.h"

namespace {

bool Overlap(const PictureRect& a, const PictureRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool AnyOverlap(const PictureRect* places, int count) {
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (Overlap(places[i], places[j])) return true;
    }
  }
  return false;
}

int Positive(int size) { return size > 0 ? size : 0; }

// Draws the pixels of `source` again at `target`, a place of the same size,
// in OpenGL's window coordinates. Texturing, blending and depth are off
// after a picture, so the pixels arrive unchanged.
void CopyPicture(int sourceX, int sourceY, int targetX, int targetY, int width, int height) {
  glViewport(targetX, targetY, Positive(width), Positive(height));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The viewport's corner, exactly.
  glRasterPos2f(-1, -1);
  glCopyPixels(sourceX, sourceY, Positive(width), Positive(height), GL_COLOR);
  glPopMatrix();
}

}  // namespace

void KaleidoscopeScene::SetPictures(const PictureRect* places, int count) {
  const bool wasPlaced = pictureCount > 0;
  if (count < 0 || !places) count = 0;
  if (count > kMaxPictures) count = kMaxPictures;
  if (count == 1 && places[0] == PictureRect{0, 0, viewportWidth, viewportHeight}) count = 0;
  for (int i = 0; i < count; ++i) pictures[i] = places[i];
  pictureCount = count;
  // A copy is the same picture to the bit and costs a fraction of drawing
  // it. Of the places of one size the one nearest the window's top-left
  // corner is drawn, where the picture is that of a window of its size
  // alone; places over each other are all drawn, in their order.
  const bool copies = !AnyOverlap(places, count);
  for (int i = 0; i < count; ++i) {
    int drawn = i;
    for (int j = 0; copies && j < count; ++j) {
      const PictureRect& a = places[j];
      const PictureRect& b = places[drawn];
      if (a.width == b.width && a.height == b.height && (a.y < b.y || (a.y == b.y && a.x < b.x))) drawn = j;
    }
    copiedFrom[i] = drawn == i ? -1 : drawn;
  }
  // The frames of placed pictures left the last one's viewport behind.
  if (wasPlaced && count == 0) Resize(viewportWidth, viewportHeight);
}

void KaleidoscopeScene::DrawPlacedPictures(const MirrorPattern& pattern) {
  placedPattern = pattern;
  // The scissor keeps each picture to its place whatever the driver's
  // clipping does at the viewport's edges.
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < pictureCount; ++i) {
    if (copiedFrom[i] >= 0) continue;
    const PictureRect& place = pictures[i];
    const int bottom = viewportHeight - place.y - place.height;
    glScissor(place.x, bottom, Positive(place.width), Positive(place.height));
    LoadPictureProjection(place.x, bottom, place.width, place.height);
    DrawWedges(pattern);
  }
  // Then the copies, once their pictures are drawn.
  for (int i = 0; i < pictureCount; ++i) {
    if (copiedFrom[i] < 0) continue;
    const PictureRect& place = pictures[i];
    const PictureRect& source = pictures[copiedFrom[i]];
    const int bottom = viewportHeight - place.y - place.height;
    glScissor(place.x, bottom, Positive(place.width), Positive(place.height));
    CopyPicture(source.x, viewportHeight - source.y - source.height, place.x, bottom, place.width,
                place.height);
  }
  glDisable(GL_SCISSOR_TEST);
}

PictureRect KaleidoscopeScene::PrepareSnapshot() {
  if (pictureCount == 0) return {0, 0, viewportWidth, viewportHeight};
  // The window's top-left corner: the driver counts its rows from the top.
  const PictureRect& first = pictures[0];
  const int bottom = viewportHeight - first.height;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, bottom, Positive(first.width), Positive(first.height));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  LoadPictureProjection(0, bottom, first.width, first.height);
  DrawWedges(placedPattern);
  glDisable(GL_SCISSOR_TEST);
  return {0, bottom, first.width, first.height};
}
