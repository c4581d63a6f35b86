// Drives a BasicVehicle straight from the player's Bike actions, for trying the ride model by
// hand: steering from Move's x, full throttle only while Accelerate reads exactly 1, no smoothing,
// no lean and no brakes (the vehicle's brake inputs are left as they are).
//
// Its own action set is enabled while the driver is enabled (so from before its first fixed step)
// and disabled with it; a disabled action set reads zero, which leaves the vehicle coasting.
#pragma once

#include <memory>

#include "input/player_input_actions.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class BasicVehicle;

class TestBikeInput final : public engine::Component {
 public:
  // The vehicle to drive; set in the editor.
  engine::Ref<BasicVehicle> basicVehicle;
  // This driver's own action set, made when the driver is created.
  std::unique_ptr<PlayerInputActions> playerInputActions;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
};
