#include "bench/vehicle_bench/test_ground_bike.h"

#include <vector>

#include "app/command_line.h"
#include "app/game_types.h"
#include "app/scene_catalog.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "fixtures/shipped_content.h"
#include "platform/content/resources.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "race/replay/run_recorder.h"
#include "rider/cyclist.h"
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
  keepRiderOnBoard();
  scene_.clock().beginFrame(engine::kFixedStepSeconds);
  step();  // wake and start

  auto& bike = *bikeObject_->getComponent<BicycleController>();
  bike.AllowInputActions(true);
  bike.ForceBrake(false);
  engine::InputSystem& input = engine::InputSystem::ensure(scene_);
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  input.setControl("<Gamepad>/leftStick", engine::Vec2(0.15f, 0.0f));
}

// The lap has falls in it; the step under measurement is the ridden bike's, so the rider stays on
// board, kinematic, through them (its crash response is switched off; the ragdoll has its own
// benchmark).
void TestGroundBike::keepRiderOnBoard() {
  auto* crash = content_.library().findAsset<Vorlo::GameEvents::GameEvent>("events/crash");
  std::vector<Vorlo::GameEvents::GameEventListener*> listeners;
  if (auto* rider = bikeObject_->getComponentInChildren<Cyclist>()) rider->gameObject().getComponents(listeners);
  for (auto* listener : listeners) {
    if (listener->Event.get() == crash) listener->setEnabled(false);
  }
}

void TestGroundBike::step() {
  scene_.runFixedStep();
  world_->physicsStep(engine::kFixedStepSeconds);
}

void TestGroundBike::restart() {
  bikeObject_->transform().setPositionAndRotation(kBikeStart, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  body_->setVelocity(engine::Vec3(0.0f));
  body_->setAngularVelocity(engine::Vec3(0.0f));
  // A lap that ended in a crash ended the recorded attempt: the next lap is recorded again.
  if (auto* recorder = bikeObject_->getComponent<RunRecorder>(); recorder && recorder->ended()) recorder->RecordAnew();
}

}  // namespace bench
