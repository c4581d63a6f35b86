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

void TrackAutopilot::fixedUpdate() {
  engine::GameObject* bike = scene().findWithTag("Player");
  const TrackRoadLine road = findTrackRoad(scene());
  if (!bike || !road.owner) {
    if (holding_) write({});
    holding_ = false;
    driver_.reset();
    return;
  }
  if (!driver_ || bike_.get() != bike || road_.get() != road.owner) {
    driver_ = std::make_unique<autopilot::Driver>(*road.centreLine);
    bike_ = bike;
    road_ = road.owner;
  }
  autopilot::Pose pose;
  pose.position = bike->transform().position();
  pose.forward = bike->transform().forward();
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
