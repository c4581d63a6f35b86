#include "cameras/bicycle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/angles.h"
#include "platform/math/smoothing.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/terrain.h"

void BicycleCamera::onEnable() {
  if (replaying_) return;  // FollowReplay() chose the target
  // 1. The terrain under the track.
  engine::GameObject* ground = scene().findWithTag(kTerrainTag);
  terrain = ground ? ground->getComponent<engine::Terrain>() : nullptr;
  // 2.
  SetupBicycleCamera();
  // Said only when there is a bike to follow: a scene may enable the camera before its track exists.
  if (enabled() && !terrain) {
    engine::Log::error(
        "BicycleCamera: no object tagged \"Terrain\" with a terrain; the camera may dip below the ground");
  }
}

void BicycleCamera::SetupBicycleCamera() {
  // a. The bike; without one the camera waits, switched off, until it is enabled again.
  engine::GameObject* bike = scene().findWithTag(kPlayerTag);
  if (!bike) {
    setEnabled(false);
    return;
  }
  // b.
  target = bike;
  parentRigidbody = bike->getComponentInParent<engine::Rigidbody>();
  // c.
  lookAtVector = engine::Vec3(0.0f, lookAtHeight, 0.0f);
  // d.
  engine::GameObject* hips = scene().findWithTag(kCyclistHipsTag);
  cyclistHips = hips;
  cyclistHipsRigidbody = hips ? hips->getComponent<engine::Rigidbody>() : nullptr;
}

void BicycleCamera::FollowCyclist() {
  target = cyclistHips;
  parentRigidbody = cyclistHipsRigidbody;
}

void BicycleCamera::FollowReplay(engine::GameObject& model) {
  if (!replaying_) {
    before_ = {enabled(), target,    parentRigidbody,        usedDistance,
               yVelocity, zVelocity, transform().position(), transform().rotation()};
  }
  replaying_ = true;
  target = &model;
  parentRigidbody = {};
  replaySpeed_ = 0.0f;
  setEnabled(true);
}

void BicycleCamera::EndReplay() {
  if (!replaying_) return;
  replaying_ = false;
  target = before_.target;
  parentRigidbody = before_.body;
  usedDistance = before_.usedDistance, yVelocity = before_.yVelocity, zVelocity = before_.zVelocity;
  transform().setPositionAndRotation(before_.position, before_.rotation);
  if (!before_.enabled) setEnabled(false);
}

void BicycleCamera::lateUpdate() {
  // 1. Nothing to follow (never set, or destroyed): stay where we are.
  engine::GameObject* followed = target.get();
  if (!followed) return;
  engine::Transform& self = transform();
  const engine::Transform& aim = followed->transform();
  const float dt = replaying_ ? scene().clock().unscaledDeltaTime() : scene().clock().deltaTime();
  // 2.
  wantedHeight = aim.position().y + height;
  currentHeight = self.position().y;
  // 3.
  wantedRotationAngle = aim.eulerAngles().y;
  currentRotationAngle =
      engine::smoothAngle(self.eulerAngles().y, wantedRotationAngle, yVelocity, rotationSnapTime, dt);
  // 4. The easing share uses the fixed step, not the frame's duration.
  const float share = std::clamp(heightDamping * scene().clock().fixedDeltaTime(), 0.0f, 1.0f);
  currentHeight = currentHeight + (wantedHeight - currentHeight) * share;
  // 5.
  wantedPosition = engine::Vec3(aim.position().x, currentHeight, aim.position().z);
  // 6. A required reference: a target without a body aborts this frame's move.
  const float speed = replaying_ ? replaySpeed_ : glm::length(parentRigidbody->velocity());
  usedDistance = engine::smooth(usedDistance, distance + speed * distanceMultiplier, zVelocity, distanceSnapTime, dt);
  // 7.
  const float heading = currentRotationAngle * engine::kDegToRad;
  wantedPosition += engine::Vec3(-usedDistance * std::sin(heading), 0.0f, -usedDistance * std::cos(heading));
  // 8.
  if (const engine::Terrain* ground = terrain.get()) {
    wantedPosition.y = std::max(wantedPosition.y, ground->sampleHeight(wantedPosition) + kTerrainClearance);
  }
  // 9.
  self.setPosition(wantedPosition);
  // 10.
  self.lookAt(aim.position() + lookAtVector);
}
