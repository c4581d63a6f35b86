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
  rb = engine::Ref<engine::Rigidbody>(transform().root().gameObject().getComponent<engine::Rigidbody>());
}

void WheelCast::start() {
  if (auto* registry = gameObject().getComponentInParent<IGroundTestRegistry>()) registry->RegisterGroundTest(*this, *this);
}

void WheelCast::fixedUpdate() {
  const engine::Transform& t = *mTransform;
  const engine::Vec3 up = t.up();
  engine::RaycastHit hit;
  // The wheel sits inside its own vehicle, which its ray must not see.
  if (!engine::PhysicsWorld::ensure(scene()).raycast(t.position(), -up, maxSpringLength, hit, rb.get())) {
    OnGround = false;
    return;
  }
  OnGround = true;
  LastHitPoint = hit.point;
  LastHitNormal = hit.normal;
  lastSpringLength = springLength;
  springLength = maxSpringLength - std::clamp(hit.distance, 0.0f, maxSpringLength);
  currentCompressionRatiod = springLength / maxSpringLength;
  const float dt = scene().clock().fixedDeltaTime();
  const float force = currentCompressionRatiod * springStiffness - damping * (lastSpringLength - springLength) / dt;
  rb->addForceAtPosition(force * up, LastHitPoint, engine::ForceMode::Force);
}
