// Colliders and the contact record that the physics layer hands to components.
//
// A collider belongs to the nearest Rigidbody on its own object or an ancestor (all colliders of one
// body form one compound shape); a collider with no body above it is static. Its on/off switch is the
// component's enabled flag (and its object's activity). Contacts and trigger overlaps are reported
// after each physics step to the components on the collider's object and on its body's object.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

class GameObject;
class Rigidbody;
class PhysicsMaterial;
class PhysicsWorld;
namespace detail {
class ShapeBuilder;
}

// Base of every collider (box, sphere, capsule, convex mesh, triangle mesh, heightfield).
class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (onTrigger*) instead of colliding, and ray casts skip it.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);

  // The body this collider is part of, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  // Friction of this collider's surface; nullptr means the world's default (0.6 static and dynamic).
  // The material is read on every step, so changes to its values take effect on the next step.
  PhysicsMaterial* material() const { return material_.get(); }
  void setMaterial(PhysicsMaterial* material);

  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;

 protected:
  Collider();
  // Subclasses call this when their dimensions change; the shape is rebuilt before the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class detail::ShapeBuilder;
  // Describes the shape in the collider's own frame (the object's transform, scale included).
  virtual void describeShape(detail::ShapeBuilder& builder) const = 0;

  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;  // set while registered
  Ref<PhysicsMaterial> material_;
};

// One point of a contact manifold, in world space.
struct ContactPoint {
  Vec3 point{0.0f};         // (m) on the other collider's surface
  Vec3 normal{0.0f};        // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // (m) negative while penetrating
};

// What a component learns about a contact: the *other* side, seen from the receiving collider.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider (never null during a notification)
  GameObject* gameObject = nullptr;  // the other collider's object (carries the tag to filter on)
  Rigidbody* rigidbody = nullptr;    // the other collider's body, nullptr when static
  Collider* thisCollider = nullptr;  // the receiving side's collider
  Vec3 relativeVelocity{0.0f};       // (m/s) velocity of this side minus the other at the contact
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;  // 0 in onCollisionExit

  // Normal of the first contact point, or zero when there is none.
  Vec3 normal() const { return contactCount > 0 ? contacts[0].normal : Vec3(0.0f); }
};

}  // namespace engine
