/*
 * Each fixed step copies the player's steering and throttle into the vehicle's input fields, read
 * from an action set that awake builds and that is switched on and off with the component.
 */
#include "vehicle/test_bike_input.h"

#include "platform/input/input_system.h"
#include "vehicle/basic_vehicle.h"

void TestBikeInput::awake() {
  // Must be built before onEnable runs, which dereferences it without a check.
  playerInputActions = std::make_unique<PlayerInputActions>(engine::InputSystem::ensure(scene()));
}

void TestBikeInput::onEnable() { playerInputActions->Enable(); }

void TestBikeInput::onDisable() { playerInputActions->Disable(); }

void TestBikeInput::fixedUpdate() {
  const PlayerInputActions::BikeActions bike = playerInputActions->Bike();
  const engine::Vec2 move = bike.Move().readValue<engine::Vec2>();
  const float accelerate = bike.Accelerate().readValue<float>();
  BasicVehicle& vehicle = *basicVehicle;
  vehicle.horizontalInput = move.x;
  // Only a full press pedals: a half-pressed on-screen button reads 0.5 and gives no throttle.
  vehicle.verticalInput = accelerate == 1.0f ? 1.0f : 0.0f;
}
