// Rides the loaded track along its road through the real input path: every fixed step it reads the
// bike (the object tagged "Player") and writes the emulated gamepad's stick, pedal and brake
// buttons, as a player's gamepad would. Switched on and off by enabling the component (scripts do
// it with {"autopilot": true}); when switched off it lets go of every control it held.
//
// The road comes from the track object's road (see track_road.h); a bike respawned or a track
// reloaded is picked up at the next step. Without a bike or a road it holds nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "race/autopilot_driver.h"

class TrackAutopilot : public engine::Component {
 public:
  // Before the bicycle controller (order 0) reads its actions in the same fixed step.
  static constexpr int kExecutionOrder = -5;

  TrackAutopilot() { setExecutionOrder(kExecutionOrder); }

  void fixedUpdate() override;
  void onDisable() override;

  // The last command written (for traces and tests).
  const autopilot::Command& lastCommand() const { return last_; }
  // Distance ridden along the road's centre line (m), and the line's length (m).
  float progress() const { return driver_ ? driver_->progress() : 0.0f; }
  float roadLength() const { return driver_ ? driver_->length() : 0.0f; }

 private:
  void write(const autopilot::Command& command);

  std::unique_ptr<autopilot::Driver> driver_;
  engine::Ref<engine::GameObject> bike_;             // the bike the driver was made for
  engine::Ref<engine::GameObject> road_;             // the road object its line came from
  const std::vector<engine::Vec3>* line_ = nullptr;  // that road's centre line, owned by its layout
  autopilot::Command last_;
  bool holding_ = false;  // whether any control was written since the last release
};
