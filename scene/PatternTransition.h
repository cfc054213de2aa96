#pragma once
#include "scene/MirrorPattern.h"

struct KaleidoscopeScene;

// The process-wide eased change of wedge angle: two seconds along SmoothStep
// from the angle on screen to the selected pattern's angle. It outlives
// scenes, so a change running when the window is rebuilt carries on.
struct PatternTransition {
  bool active;
  float fromAngle;
  float toAngle;
  float startTime;
  float duration;
  MirrorPattern scratch;

  // Starts a transition toward `target`, or restarts a running one from the
  // angle it shows at `now`.
  void Start(float fromWedgeAngle, float target, float now);

  // The pattern this frame draws: `current`, or the scratch pattern built
  // from the eased angle while a transition runs. Ends the transition once
  // its time is up; that last frame still draws the scratch pattern.
  const MirrorPattern& Evaluate(const MirrorPattern& current, float now);
};

extern PatternTransition patternTransition;
