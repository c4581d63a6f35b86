/*
 * Searches the path afresh each frame, then turns the path position found into a world point for
 * the cart.
 */
#include "cameras/dolly_test.h"

#include "platform/core/transform.h"

void DollyTest::update() {
  const float position =
      path->closestPosition(target->transform().position(), kStartSegment, kSearchRadius, kStepsPerSegment);
  cart->transform().setPosition(path->worldPointAt(position));
}
