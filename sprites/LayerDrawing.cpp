#include <GL/gl.h>

#include <cmath>

#include "scene/KaleidoscopeScene.h"
#include "sprites/SpriteLayer.h"

namespace {

// The faint strip near the bottom right, 4 by 0.25 units like the 512x32
// logo; its colour swings from yellow (p = 1) to blue (p = 0) and back.
void DrawLogoStrip(uint32_t texture, float time) {
  const float p = static_cast<float>((std::cos(0.1 * time) + 1.0) * 0.5);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glTranslatef(5, -5, 0);
  glColor4f(p, p, static_cast<float>(1.0 - p), 0.1f);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex3f(-2, -0.125f, 0);
  glTexCoord2f(1, 1);
  glVertex3f(2, -0.125f, 0);
  glTexCoord2f(1, 0);
  glVertex3f(2, 0.125f, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-2, 0.125f, 0);
  glEnd();
  glPopMatrix();
}

}  // namespace

void SpriteLayer::BeginDraw() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  // Untextured, the strip would be a plain bar rather than the lettering.
  if (textures->logo.glName != 0) DrawLogoStrip(textures->logo.glName, scene->time);
  glBindTexture(GL_TEXTURE_2D, textures->atlas.glName);
  // Modulate: the sprites' colour and alpha scale the atlas's texels.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void SpriteLayer::EndDraw() {
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}
