#include "cameras/dolly_test.h"

void DollyTest::update() {
  const float position = path->closestPosition(target->position(), kStartSegment, kSearchRadius, kStepsPerSegment);
  cart->setPosition(path->worldPointAt(position));
}
