#include "bench/vehicle_bench/test_ground_bike.h"

#include "app/game_types.h"
#include "app/scene_catalog.h"
#include "fixtures/shipped_content.h"
#include "platform/content/resources.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/bicycle_controller.h"

namespace bench {

TestGroundBike::TestGroundBike() {
  content_.attach(scene_);
  fixtures::loadTestGround(scene_);
  world_ = &engine::PhysicsWorld::ensure(scene_);

  engine::Prefab* prefab = engine::Resources::of(scene_).load("prefabs/Bike");
  if (!prefab) throw engine::EngineError("bench: the bike prefab does not load");
  bikeObject_ = &prefab->instantiate(scene_, kBikeStart, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  body_ = bikeObject_->getComponent<engine::Rigidbody>();
  scene_.clock().beginFrame(engine::kFixedStepSeconds);
  step();  // wake and start

  auto& bike = *bikeObject_->getComponent<BicycleController>();
  bike.AllowInputActions(true);
  bike.ForceBrake(false);
  engine::InputSystem& input = engine::InputSystem::ensure(scene_);
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  input.setControl("<Gamepad>/leftStick", engine::Vec2(0.15f, 0.0f));
}

void TestGroundBike::step() {
  scene_.runFixedStep();
  world_->physicsStep(engine::kFixedStepSeconds);
}

void TestGroundBike::restart() {
  bikeObject_->transform().setPositionAndRotation(kBikeStart, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  body_->setVelocity(engine::Vec3(0.0f));
  body_->setAngularVelocity(engine::Vec3(0.0f));
}

}  // namespace bench
