/*
 * Eases the object towards a place behind and above its target, then turns it to the aim point.
 */
#include "cameras/chase_camera.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/math/vectors.h"

void ChaseCamera::lateUpdate() {
  const engine::Transform* followed = target.get();
  if (!followed) return;
  const engine::Vec3 forward = followed->forward();
  // Dropping y keeps the distance level when the target pitches. A target facing straight up gives
  // zero, which puts the wanted place directly above it.
  const engine::Vec3 flatForward = engine::normalizeOrZero(engine::Vec3(forward.x, 0.0f, forward.z));
  const engine::Vec3 wanted = followed->position() - flatForward * distance + engine::Vec3(0.0f, height, 0.0f);
  // Frame-rate independent easing; the unscaled time keeps the camera easing while paused.
  const float share = 1.0f - std::exp(-stiffness * scene().clock().unscaledDeltaTime());
  // With stiffness 4 and a 0.02 s frame the share is about 0.077. The move comes first because the
  // look direction depends on the new position.
  transform().setPosition(engine::lerp(transform().position(), wanted, share));
  transform().lookAt(followed->position() + engine::Vec3(0.0f, lookAtHeight, 0.0f));
}
