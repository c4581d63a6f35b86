/*
 * Enables input and then lifts the forced brakes on the spawner's latest copy; a null copy or one
 * without a BicycleController only logs an error.
 */
#include "vehicle/bike_release.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "vehicle/bicycle_controller.h"

void BikeRelease::Release() {
  engine::GameObject* bike = spawner->lastSpawned();
  auto* controller = bike ? bike->getComponent<BicycleController>() : nullptr;
  if (!controller) {
    engine::Log::error("BikeRelease on '" + gameObject().name() + "': the spawner's latest copy is no bike");
    return;
  }
  controller->AllowInputActions(true);
  controller->ForceBrake(false);
}
