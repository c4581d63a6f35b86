#include "vehicle/wheel_cast.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "vehicle/ground_test_registry.h"

void WheelCast::SteerAngle(float degrees) {
  if (degrees == mSteerAngle) return;
  mSteerAngle = degrees;
  if (renderTarget) renderTarget->setLocalEulerAngles(engine::Vec3(0.0f, degrees, 0.0f));
}

void WheelCast::awake() {
  mTransform = engine::Ref<engine::Transform>(transform());
  world_ = &engine::PhysicsWorld::ensure(scene());
  rb = engine::Ref<engine::Rigidbody>(transform().root().gameObject().getComponent<engine::Rigidbody>());
}

void WheelCast::start() {
  if (auto* registry = gameObject().getComponentInParent<IGroundTestRegistry>())
    registry->RegisterGroundTest(*this, *this);
}

float WheelCast::CompressionRate(const engine::Vec3& groundNormal) const {
  return CompressionRate(groundNormal, mTransform->position(), mTransform->up());
}

float WheelCast::CompressionRate(const engine::Vec3& groundNormal, const engine::Vec3& top,
                                 const engine::Vec3& up) const {
  // The wheel's top closing on the ground's plane, measured along the ray. The difference of two
  // ray readings would also count a step in the ground (a kerb, a crate's edge) as speed: a 12 cm
  // kerb read as 6 m/s of compression kicked the bike over its bars.
  const float along = std::max(glm::dot(groundNormal, up), kMinNormalAlongAxis);
  const engine::Vec3 velocity = rb->getPointVelocity(top);
  // The closing speed along a slanted ray is larger than the speed itself only by the slant; a
  // normal read off an edge would otherwise turn riding speed into a damper blow.
  const float speed = glm::length(velocity);
  return std::clamp(-glm::dot(velocity, groundNormal) / along, -speed, speed);
}

void WheelCast::fixedUpdate() {
  const engine::Transform& t = *mTransform;
  const engine::Vec3 up = t.up();
  const engine::Vec3 top = t.position();
  engine::RaycastHit hit;
  // The wheel sits inside its own vehicle, which its ray must not see.
  if (!world_->raycast(top, -up, maxSpringLength, hit, rb.get())) {
    OnGround = false;
    return;
  }
  OnGround = true;
  LastHitPoint = hit.point;
  LastHitNormal = hit.normal;
  lastSpringLength = springLength;
  springLength = maxSpringLength - std::clamp(hit.distance, 0.0f, maxSpringLength);
  currentCompressionRatiod = springLength / maxSpringLength;
  const float force = currentCompressionRatiod * springStiffness + damping * CompressionRate(hit.normal, top, up);
  rb->addForceAtPosition(force * up, LastHitPoint, engine::ForceMode::Force);
}
