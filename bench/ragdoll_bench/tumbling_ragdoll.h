// A rider-sized ragdoll of eleven bodies and ten joints (hips, chest, head, upper and lower arms
// and legs) thrown forward onto a ground box, in our physics world, with a way back to the throw.
#pragma once

#include <vector>

#include "platform/core/scene.h"
#include "platform/math/types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bench {

class TumblingRagdoll {
 public:
  TumblingRagdoll();
  // One fixed step as the frame loop runs it: components, then the physics step.
  void step();
  // Back to the pose and velocity of the throw (parents first, as the bones nest).
  void restart();

  engine::PhysicsWorld& world() { return world_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

 private:
  struct Start {
    engine::Rigidbody* body;
    engine::Vec3 position;
    engine::Quat rotation;
  };
  engine::Scene scene_;
  engine::PhysicsWorld& world_ = engine::PhysicsWorld::ensure(scene_);
  std::vector<engine::Rigidbody*> bodies_;
  std::vector<Start> starts_;
};

}  // namespace bench
