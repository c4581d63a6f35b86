/*
 * Steers the tagged bike by passing its pose to a driver built on the road's centre line and
 * writing the resulting command to the gamepad controls. The driver lives as long as both bike and
 * road do, and holding_ records whether controls still need releasing.
 */
#include "race/track_autopilot.h"

#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "race/track_road.h"

namespace {
constexpr const char* kStick = "<Gamepad>/leftStick";
constexpr const char* kPedal = "<Gamepad>/buttonEast";
constexpr const char* kBrake = "<Gamepad>/buttonSouth";
}  // namespace

// The bike and the road are looked up again only once the ones in use are gone (a respawned bike,
// a reloaded track), so a step costs no search.
void TrackAutopilot::fixedUpdate() {
  if (!bike_ || !road_) {
    // Losing either one drops the driver, so progress starts afresh with the next.
    driver_.reset();
    if (!bike_) bike_ = scene().findWithTag("Player");
    const TrackRoadLine road = road_ ? TrackRoadLine{} : findTrackRoad(scene());
    if (road.owner) {
      road_ = road.owner;
      line_ = road.centreLine;
    }
  }
  engine::GameObject* bike = bike_.get();
  if (!bike || !road_) {
    // Releases once, then leaves the controls alone while bike or road is absent.
    if (holding_) write({});
    holding_ = false;
    return;
  }
  if (!driver_) driver_ = std::make_unique<autopilot::Driver>(*line_);
  autopilot::Pose pose;
  pose.position = bike->transform().position();
  pose.forward = bike->transform().forward();
  // Speed along the heading: sideways sliding adds nothing, and rolling backwards at 3 m/s gives
  // -3.
  if (auto* body = bike->getComponent<engine::Rigidbody>()) pose.speed = glm::dot(body->velocity(), pose.forward);
  write(driver_->decide(pose));
  holding_ = true;
}

void TrackAutopilot::onDisable() {
  if (holding_) write({});
  holding_ = false;
}

void TrackAutopilot::write(const autopilot::Command& command) {
  engine::InputSystem& input = engine::InputSystem::ensure(scene());
  input.setControl(kStick, engine::Vec2(command.steer, 0.0f));
  input.setControl(kPedal, command.pedal ? 1.0f : 0.0f);
  input.setControl(kBrake, command.brake ? 1.0f : 0.0f);
  last_ = command;
}
