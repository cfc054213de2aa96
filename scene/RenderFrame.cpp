/*
 * Draws one frame: RenderFrame clears, places the camera, advances clock and sprites, then picks
 * the pattern for that time. DrawWedges, directly or through DrawPlacedPictures, repeats the
 * sprites around the centre.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/FrameClock.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"
#include "sprites/SpriteLayer.h"

void KaleidoscopeScene::RenderFrame(uint32_t options) {
  mirrorsActive = (options & kRenderMirrored) != 0 && !mirrorsOff;

  glDrawBuffer(GL_BACK);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

  frameClock.Tick(*this);
  layer->Update();

  const MirrorPattern& pattern = patternTransition.Evaluate(*currentPattern, time);
  if (pictureCount == 0) {
    DrawWedges(pattern);
  } else {
    DrawPlacedPictures(pattern);
  }
  glFlush();
}

void KaleidoscopeScene::DrawWedges(const MirrorPattern& pattern) {
  const double a = pattern.wedgeAngle;
  const int count = pattern.wedgeCount;

  glPushMatrix();
  layer->BeginDraw();
  if (mirrorsActive) {
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
  }
  // Each pass draws a wedge and its mirror image, hence the step of 2: at 36 degrees, 10 wedges
  // take five passes, at 0, 72, 144, 216 and 288.
  for (int i = 0; i < count; i += 2) {
    glPushMatrix();
    glRotatef(static_cast<float>(i * a), 0, 0, 1);
    glFrontFace(GL_CCW);
    // OpenGL transforms a clip plane by the modelview matrix current at this call, so the planes
    // are set after the rotation and again after the mirroring.
    glClipPlane(GL_CLIP_PLANE0, pattern.clipPlane0);
    glClipPlane(GL_CLIP_PLANE1, pattern.clipPlane1);
    layer->DrawSprites();
    // Without mirrors one unclipped drawing is the whole picture; popping before the break keeps
    // the matrix stack balanced.
    if (!mirrorsActive) {
      glPopMatrix();
      break;
    }
    // The mirror reverses the quads' winding; a clockwise front face keeps
    // them front-facing under back-face culling.
    glScalef(-1, 1, 1);
    glFrontFace(GL_CW);
    glClipPlane(GL_CLIP_PLANE0, pattern.clipPlane0);
    glClipPlane(GL_CLIP_PLANE1, pattern.clipPlane1);
    layer->DrawSprites();
    glPopMatrix();
  }
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  glFrontFace(GL_CCW);
  glPopMatrix();
  layer->EndDraw();
}
