// Bullet's continuous collision for small, fast bodies: when a body moves farther in one step than
// half its smallest size, a sphere is swept along its path and the body stops at the first surface
// it would cross, so a hand or a head cannot pass through a heightfield or a crate between steps.
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// The shape a body collides with. Bullet sweeps only convex shapes, never a compound, so a body
// with continuous collision whose compound holds one box, sphere or capsule collides with that
// shape itself, or, when it sits turned or off the centre of mass, with the same shape rebuilt in
// the body's frame (`owned` keeps it: a capsule or sphere as a multi-sphere, a box as a hull).
// Every other body uses its compound.
btCollisionShape* shapeForBody(btCompoundShape& compound, bool continuous, std::unique_ptr<btCollisionShape>& owned);

// Switches the sweep on (sized from the body's shape) or off.
void applyContinuousCollision(btRigidBody& rigid, bool on);

}  // namespace engine::detail
