/*
 * Binds the names used in content to the members of three camera components, so that scenes can
 * set their fields and call their methods. Numeric fields are registered together with a value
 * range. The strings are the link to content: renaming a member in C++ leaves them as they are,
 * while changing a string changes the name content must use.
 */
#include "cameras/cameras_types.h"

#include "cameras/bicycle_camera.h"
#include "cameras/camera_comfort.h"
#include "cameras/chase_camera.h"
#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"

void registerCamerasTypes(engine::TypeRegistry& registry) {
  registry.add<ChaseCamera>("ChaseCamera")
      .field("target", &ChaseCamera::target)
      .field("distance", &ChaseCamera::distance, engine::ranges::kLengthOrZero)
      .field("height", &ChaseCamera::height, engine::ranges::kOffset)
      .field("lookAtHeight", &ChaseCamera::lookAtHeight, engine::ranges::kOffset)
      .field("stiffness", &ChaseCamera::stiffness, engine::ranges::kDrag);

  // Only the editor settings and FollowCyclist() are bound. The run-time state, such as target and
  // the smoothed distance, stays out because the component works it out itself.
  registry.add<BicycleCamera>("BicycleCamera")
      .method("FollowCyclist", &BicycleCamera::FollowCyclist)
      .field("distance", &BicycleCamera::distance, engine::ranges::kLengthOrZero)
      .field("height", &BicycleCamera::height, engine::ranges::kOffset)
      .field("heightDamping", &BicycleCamera::heightDamping, engine::ranges::kDrag)
      .field("lookAtHeight", &BicycleCamera::lookAtHeight, engine::ranges::kOffset)
      .field("rotationSnapTime", &BicycleCamera::rotationSnapTime, engine::ranges::kDuration)
      .field("distanceSnapTime", &BicycleCamera::distanceSnapTime, engine::ranges::kDuration)
      .field("distanceMultiplier", &BicycleCamera::distanceMultiplier, engine::ranges::kFactor);

  // CameraComfort::apply() applies limits of its own when it uses the two factors:
  // heightDampingFactor is clamped to 0 to 1 and headingSmoothingFactor counts as at least 1.
  registry.add<CameraComfort>("CameraComfort")
      .field("headingSmoothingFactor", &CameraComfort::headingSmoothingFactor, engine::ranges::kFactor)
      .field("heightDampingFactor", &CameraComfort::heightDampingFactor, engine::ranges::kFraction)
      .field("leastDistanceSnapTime", &CameraComfort::leastDistanceSnapTime, engine::ranges::kDuration)
      .field("riderHeadingSnapTime", &CameraComfort::riderHeadingSnapTime, engine::ranges::kDuration)
      .field("riderHeightDamping", &CameraComfort::riderHeightDamping, engine::ranges::kDrag);
}
