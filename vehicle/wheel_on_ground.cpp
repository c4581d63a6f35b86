/*
 * Contacts reset a step counter that fixedUpdate raises and tests, so a new contact shows in
 * OnGround only at the next fixedUpdate.
 */
#include "vehicle/wheel_on_ground.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "vehicle/ground_test_registry.h"

void WheelOnGround::awake() {
  auto* registry = gameObject().getComponentInParent<IGroundTestRegistry>();
  // A null registry casts to null, and start then registers nothing.
  bicycleController = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(registry));
}

void WheelOnGround::start() {
  if (auto* registry = dynamic_cast<IGroundTestRegistry*>(bicycleController.get()))
    registry->RegisterGroundTest(*this, *this);
}

void WheelOnGround::fixedUpdate() {
  // Saturates rather than overflow on a wheel that stays in the air for years.
  if (inAirCount < std::numeric_limits<int>::max()) ++inAirCount;
  // After a contact the counts 1 to 4 still read as grounded; 5 clears the flag.
  OnGround = inAirCount < kStepsInAir;
}

void WheelOnGround::onCollisionStay(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("Ground")) inAirCount = 0;
}
