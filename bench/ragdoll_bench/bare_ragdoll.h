// The same ragdoll in plain Bullet: a copy of the bodies (shapes, masses, inertia, continuous
// collision), the constraints (frames and limits) and the ground of a TumblingRagdoll's world as
// they stand before its first step, stepped with nothing around it.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace bench {

class TumblingRagdoll;

class BareRagdoll {
 public:
  explicit BareRagdoll(TumblingRagdoll& source);
  ~BareRagdoll();
  void step();
  void restart();
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int constraintCount() const { return world_.getNumConstraints(); }

 private:
  struct Start {
    btTransform pose;
    btVector3 velocity;
  };
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::unique_ptr<btBoxShape> groundShape_;
  std::unique_ptr<btCollisionObject> ground_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<Start> starts_;
};

}  // namespace bench
