#include "scene/KaleidoscopeScene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

#include "platform/Runtime.h"
#include "scene/FrameClock.h"
#include "scene/PatternTransition.h"
#include "scene/Random.h"
#include "sprites/SpriteLayer.h"

KaleidoscopeScene* KaleidoscopeScene::Create(int width, int height) {
  // A scene that cannot be allocated is reported to the shell as none.
  KaleidoscopeScene* scene = new (std::nothrow) KaleidoscopeScene();
  if (!scene) return nullptr;
  platform::SeedRandom(static_cast<uint32_t>(platform::CalendarSeconds() % 256));
  platform::NextRandom();

  scene->viewportWidth = width;
  scene->viewportHeight = height;
  scene->targetFps = 30;
  scene->sleepMs = 41;
  scene->mirrorsOff = false;
  scene->Resize(width, height);

  scene->BuildPatterns();
  scene->SelectRandomPattern(false);

  scene->fps = 10.0f;
  scene->framesSinceFps = 0;
  scene->lastFpsTime = 0;
  scene->time = 0;
  frameClock.Start(*scene);

  scene->layer = SpriteLayer::Create(scene);
  if (!scene->layer || !scene->layer->Setup()) {
    delete scene;
    return nullptr;
  }

  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  return scene;
}

KaleidoscopeScene::~KaleidoscopeScene() {
  delete layer;
  layer = nullptr;
}

void KaleidoscopeScene::Resize(int width, int height) {
  viewportWidth = width;
  viewportHeight = height;
  LoadPictureProjection(0, 0, width, height);
}

void LoadPictureProjection(int x, int y, int width, int height) {
  // A negative size is an OpenGL error and a zero height an infinite aspect
  // ratio; neither draws anything, so keep the state sound for later frames.
  glViewport(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The screen centre, where every wedge boundary starts, moves a quarter
  // pixel right and an eighth down off the pixel grid. Without it the
  // boundaries through pixel centres (the diagonals on an even-sized window,
  // the middle row and column on an odd-sized one) decide each such pixel by
  // rounding in both neighbouring copies, and often both leave it out: a dark
  // hairline between mirrored copies.
  if (width > 0 && height > 0) glTranslated(0.5 / width, -0.25 / height, 0.0);
  const double aspect = (width > 0 && height > 0) ? double(width) / double(height) : 1.0;
  gluPerspective(90.0, aspect, 1.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
}

void KaleidoscopeScene::BuildPatterns() {
  for (int wedges = 10; wedges <= 24; wedges += 2) {
    patterns[(wedges - 10) / 2].Build(360.0f / static_cast<float>(wedges));
  }
  currentPatternIndex = 0;
  currentPattern = &patterns[0];
}

void KaleidoscopeScene::SelectPattern(int index, bool withTransition) {
  const MirrorPattern* old = currentPattern;
  currentPatternIndex = ((index % 8) + 8) % 8;
  currentPattern = &patterns[currentPatternIndex];
  if (!withTransition) return;
  patternTransition.Start(old->wedgeAngle, currentPattern->wedgeAngle, time);
}

void KaleidoscopeScene::SelectRandomPattern(bool withTransition) {
  SelectPattern(RandomIndex(8), withTransition);
}

void KaleidoscopeScene::ToggleMirrors() { mirrorsOff = !mirrorsOff; }
