// Ground test by contact counting: on the ground while this object has had a persisting contact
// with a "Ground" collider within the last four fixed steps.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "vehicle/i_on_ground.h"

class WheelOnGround final : public engine::Component, public IOnGround {
 public:
  // Fixed steps at or above which the wheel counts as in the air.
  static constexpr int kStepsInAir = 5;

  // The controller this test registers with (found above this object when created); may be empty.
  engine::Ref<engine::Component> bicycleController;
  // Result of the last fixed step.
  bool OnGround = false;
  // Fixed steps since the last persisting "Ground" contact.
  int inAirCount = 0;

  bool IsOnGround() override { return OnGround; }

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onCollisionStay(const engine::Collision& collision) override;
};
