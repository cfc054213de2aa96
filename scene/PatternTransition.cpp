/*
 * Eases the wedge angle between patterns: Start records the end angles and time, and Evaluate
 * rebuilds the shared scratch pattern from them for each frame.
 */
#include "scene/PatternTransition.h"

#include "scene/SmoothStep.h"

PatternTransition patternTransition = {};

void PatternTransition::Start(float fromWedgeAngle, float target, float now) {
  if (active) {
    double x = (double(now) - startTime) / duration;
    if (x > 1.0) x = 1.0;
    // Needs the old startTime and toAngle, so it precedes their overwriting: halfway from 36 to 24
    // degrees, the new change starts at 30.
    fromAngle = static_cast<float>(fromAngle + SmoothStep(x) * (double(toAngle) - fromAngle));
  } else {
    fromAngle = fromWedgeAngle;
    active = true;
  }
  startTime = now;
  duration = 2.0f;
  toAngle = target;
}

const MirrorPattern& PatternTransition::Evaluate(const MirrorPattern& current, float now) {
  if (!active) return current;
  double x = (double(now) - startTime) / duration;
  if (!(x < 1.0)) {
    x = 1.0;
    active = false;
  }
  const float angle = static_cast<float>(fromAngle + SmoothStep(x) * (double(toAngle) - fromAngle));
  scratch.Build(angle);
  return scratch;
}
