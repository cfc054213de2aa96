#include "sprites/Sprite.h"

#include <GL/gl.h>

#include <cmath>

#include "scene/KaleidoscopeScene.h"
#include "scene/Random.h"
#include "sprites/AtlasTile.h"
#include "sprites/SpriteLayer.h"

namespace {

constexpr double kLifeSeconds = 16.0;
constexpr double kLivesPerSecond = 0.0625;

// Tile rectangles are laid out on a 1024x1024 atlas. An atlas that failed to
// load may report no size; dividing by the layout's own size then keeps the
// texture coordinates finite.
constexpr int32_t kNominalAtlasExtent = 1024;

double AtlasExtent(int32_t loaded) { return loaded > 0 ? loaded : kNominalAtlasExtent; }

}  // namespace

void Sprite::Place(float startPhase) {
  const double r1 = Random01();
  const double r2 = Random01();
  // y and z are replaced by Respawn and x by the next Update; the two draws
  // still count in the order that decides the picture.
  position = Vec3(static_cast<float>(3.0 * startPhase - 1.0), static_cast<float>(-r1),
                  static_cast<float>(-0.5 * r2));
  phase = startPhase;
  Respawn();
}

void Sprite::Respawn() {
  const SpriteLayer& layer = *currentLayer;
  birthTime = static_cast<float>(double(layer.scene->time) - phase * kLifeSeconds);
  Random01();  // unused, kept for the order of draws

  if (layer.synchronized) {
    spin = layer.baseSpin;
    size = static_cast<float>(layer.baseSize + 0.25);
    tile = layer.sharedTile;
  } else {
    spin = static_cast<float>(Random01() * layer.baseSpin * 2.0);
    size = static_cast<float>(Random01() * layer.baseSize + 0.25);
    tile = layer.randomTiles ? RandomIndex(layer.tileCount) : layer.sharedTile;
  }

  const AtlasTile& rect = AtlasTileTable[tile];
  const double atlasWidth = AtlasExtent(layer.textures->atlas.width);
  const double atlasHeight = AtlasExtent(layer.textures->atlas.height);
  texLeft = static_cast<float>(rect.x / atlasWidth);
  texTop = static_cast<float>(rect.y / atlasHeight);
  texWidth = static_cast<float>(rect.width / atlasWidth);
  texHeight = static_cast<float>(rect.height / atlasHeight);
  aspect = static_cast<float>(double(rect.height) / rect.width);

  Random01();  // unused, kept for the order of draws
  alpha = static_cast<float>((Random01() + 1.0) * 0.5);
  position.y = static_cast<float>(Random01() * -2.4);
  position.z = static_cast<float>(Random01() * 2.0);
  // Provisional: the Update that follows every respawn sets spin x phase.
  angle = static_cast<float>(Random01() * 360.0);
}

void Sprite::Update() {
  SpriteLayer& layer = *currentLayer;
  // Read before AdvanceDrift, which may change the pattern.
  const double chord = layer.scene->currentPattern->chordLength;
  const double life = (double(layer.scene->time) - birthTime) * kLivesPerSecond;
  phase = static_cast<float>(life);
  if (life > 1.0) {
    phase = static_cast<float>(life - std::trunc(life));
    layer.AdvanceDrift();
    Respawn();
  }
  position.x = static_cast<float>(chord * phase * 3.0 - chord);
  angle = static_cast<float>(double(spin) * phase);
}

void Sprite::Draw() const {
  const double right = double(texLeft) + texWidth;
  const double bottom = double(texTop) + texHeight;
  glPushMatrix();
  glTranslatef(position.x, position.y, position.z);
  glRotatef(-angle, 0, 0, 1);
  glScalef(size, static_cast<float>(double(size) * aspect), size);
  glColor4f(1, 1, 1, alpha);
  // Counter-clockwise from +z; the tile's top rows at y = +1 stand upright.
  glBegin(GL_QUADS);
  glTexCoord2f(texLeft, static_cast<float>(bottom));
  glVertex3f(-1, -1, 0);
  glTexCoord2f(static_cast<float>(right), static_cast<float>(bottom));
  glVertex3f(1, -1, 0);
  glTexCoord2f(static_cast<float>(right), texTop);
  glVertex3f(1, 1, 0);
  glTexCoord2f(texLeft, texTop);
  glVertex3f(-1, 1, 0);
  glEnd();
  glPopMatrix();
}
