// The physics world of a scene: a scene service and a frame system (order 0).
//
// Each physics step: rebuild bodies whose colliders changed, teleport bodies and colliders whose
// transforms were written from outside, apply the summed forces and drag, step Bullet once with the
// fixed step, write body poses back to their transforms, then deliver contact and trigger
// notifications (enter, stay, exit) to the components on each collider's object and on its body's
// object. A collider that is switched off or destroyed leaves its contacts without an exit call.
#pragma once

#include <memory>

#include "platform/core/frame_loop.h"
#include "platform/math/types.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;

// Closest hit of a ray.
struct RaycastHit {
  Vec3 point{0.0f};                // (m) world
  Vec3 normal{0.0f};               // unit surface normal, world
  float distance = 0.0f;           // (m) from the ray's origin
  Collider* collider = nullptr;    // the collider hit
  Rigidbody* rigidbody = nullptr;  // its body, nullptr when static
};

class PhysicsWorld final : public FrameSystem {
 public:
  // World gravity (m/s²).
  static constexpr float kGravity = 9.81f;

  // The scene's physics world: `of` finds it or throws EngineError, `ensure` makes it (and adds
  // it to the scene's services and systems) on first use.
  static PhysicsWorld& of(const Scene& scene);
  static PhysicsWorld& ensure(Scene& scene);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Closest non-trigger hit along `direction` within `maxDistance` (m). `ignore` skips one body
  // (a vehicle's own wheels never see the vehicle). False for a miss, a zero direction or
  // non-finite input.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               const Rigidbody* ignore = nullptr);

  // Bodies `a` and `b` never collide while `ignore` holds (also across rebuilds of either).
  void ignoreCollisions(const Rigidbody& a, const Rigidbody& b, bool ignore);

  void physicsStep(float seconds) override;

  // Bodies in the simulation: rigid bodies, static colliders and triggers, each one collision
  // object (what a leak of physics state would grow).
  int bodyCount() const;

  // --- Used by the colliders and bodies themselves ---
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  // Rebuilds what changed since the last step now (a body's computed centre of mass is then current).
  void refresh();
  // The shape or the mass properties of something changed: rebuild before the next query or step.
  void markDirty();
  // The body's centre of mass changed at run time (cheap: shifts its compound children).
  void centerOfMassChanged(Rigidbody& body);

  // Internal state (Bullet objects); opaque outside the physics layer.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
