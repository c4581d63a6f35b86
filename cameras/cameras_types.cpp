#include "cameras/cameras_types.h"

#include "cameras/chase_camera.h"
#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"

void registerCamerasTypes(engine::TypeRegistry& registry) {
  registry.add<ChaseCamera>("ChaseCamera")
      .field("target", &ChaseCamera::target)
      .field("followTag", &ChaseCamera::followTag)
      .field("distance", &ChaseCamera::distance, engine::ranges::kLengthOrZero)
      .field("height", &ChaseCamera::height, engine::ranges::kOffset)
      .field("lookAtHeight", &ChaseCamera::lookAtHeight, engine::ranges::kOffset)
      .field("stiffness", &ChaseCamera::stiffness, engine::ranges::kDrag);
}
