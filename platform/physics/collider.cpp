/*
 * Keeps a collider registered with the physics world while it is enabled, and registers it anew
 * when its shape or trigger flag changes. A null world_ means it is not registered, so removal and
 * rebuilding are skipped.
 */
#include "platform/core/scene.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and passes over a disabled body, so an active
  // one higher up can still claim the collider.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
    if (Rigidbody* body = t->gameObject().getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

void Collider::setMaterial(PhysicsMaterial* material) { material_ = Ref<PhysicsMaterial>(material); }

void Collider::onEnable() { PhysicsWorld::ensure(scene()).addCollider(*this); }

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
  if (world_) world_->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (world_) {
    // Re-registering rebuilds the shape and its body before the next step or query.
    PhysicsWorld* world = world_;
    // world_ is set only while registered, so the local copy carries the pointer across the
    // removal.
    world->removeCollider(*this);
    world->addCollider(*this);
  }
}

}  // namespace engine
