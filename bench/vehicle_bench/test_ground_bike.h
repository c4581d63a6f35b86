// The bike on the test ground, as the game runs it: the "ground" scene (terrain heightfield, ramps,
// crates) with the bicycle prefab at the start line, input enabled, pedalling and steering gently.
#pragma once

#include "fixtures/shipped_content.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

class BicycleController;

namespace bench {

// Where the bike starts: the test scene's spawn point, facing +z, wheels just above the road (m).
inline const engine::Vec3 kBikeStart{-2.5f, 0.39f, -4.0f};

class TestGroundBike {
 public:
  // Builds the world and runs the first step (wake and start); throws when the ground scene is
  // not part of this build.
  TestGroundBike();

  // One fixed step of the whole bike: every component's fixed step, then the physics step.
  void step();
  // Puts the bike back at the start, at rest, so that a long run keeps riding the same stretch.
  void restart();

  engine::Scene& scene() { return scene_; }
  engine::GameObject& bikeObject() { return *bikeObject_; }
  engine::Rigidbody& body() { return *body_; }

 private:
  // The game's data (the bike prefab, its events, variables and tyres) outlives the scene.
  fixtures::ShippedContent content_;
  engine::Scene scene_;
  engine::PhysicsWorld* world_ = nullptr;
  engine::GameObject* bikeObject_ = nullptr;
  engine::Rigidbody* body_ = nullptr;

  void keepRiderOnBoard();
};

}  // namespace bench
