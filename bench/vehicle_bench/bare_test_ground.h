// The bike's world in plain Bullet, the baseline of the bike's step: the same static colliders
// (terrain heightfield, ramps, crates), the bike as the same compound body (physics wheels and crash
// sensor, same mass, centre of mass and inertia), and the same ray tests with their spring forces.
// Everything is copied from a built TestGroundBike, so the two cannot drift apart; so is every
// other body riding on the bike (the rider's kinematic hips), carried along with it every step.
//
// Limitation: no rider logic holds the bare bike up, so it is kept upright (pitch and roll locked)
// and driven round at a steady speed and turn rate, which keeps its contacts and rays like the
// ridden bike's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/types.h"

namespace engine::detail {
class ShapeBuilder;
}

namespace bench {

class TestGroundBike;

class BareTestGround {
 public:
  explicit BareTestGround(TestGroundBike& source);
  ~BareTestGround();
  BareTestGround(const BareTestGround&) = delete;
  BareTestGround& operator=(const BareTestGround&) = delete;

  // The ray tests, their spring forces, the drive, and one Bullet step of the fixed length.
  void step();
  // Back to the start pose, at rest.
  void restart();

  // Number of static collision objects mirrored (terrain, ramps, crates).
  int staticCount() const { return static_cast<int>(statics_.size()); }
  // Number of the body's compound children.
  int bodyChildCount() const { return compound_ ? compound_->getNumChildShapes() : 0; }
  // Number of ray tests per step.
  int rayCount() const { return static_cast<int>(wheels_.size()); }
  // Number of bodies carried along with the bike.
  int carriedCount() const { return static_cast<int>(carried_.size()); }
  btRigidBody& body() { return *body_; }

 private:
  struct Wheel {
    btVector3 origin;        // (m) in the bike object's frame
    float maxLength = 0.0f;  // (m)
    float stiffness = 0.0f;  // (N at full compression)
    float damping = 0.0f;    // (N s/m)
    float length = 0.0f;     // (m) current compression
  };

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<engine::detail::ShapeBuilder>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Wheel> wheels_;
  // A body carried by the bike (kinematic, without colliders, as the rider's hips are).
  struct Carried {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    btTransform offset;  // in the bike object's frame
  };
  std::vector<Carried> carried_;
  btVector3 centerOfMass_{0, 0, 0};  // (m) in the bike object's frame
  btTransform start_;                // centre-of-mass pose at the start
};

}  // namespace bench
