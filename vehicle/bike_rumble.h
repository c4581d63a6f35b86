// The bike's rumble on the player's gamepad: a short strong one when the bike crashes and a light
// one when it lands hard (its rear wheel touches down after a fall faster than hardLandingSpeed).
// Nothing happens while the player's "Rumble" setting is off or without a rumble-capable gamepad.
//
// Sits on the bike's root beside the rigid body and the BicycleController, whose rear-wheel ground
// test tells a landing; the crash event's response on the bike calls Crash().
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Rigidbody;
}
class BicycleController;

class BikeRumble final : public engine::Component {
 public:
  // --- Editor settings ---
  float crashStrength = 1.0f;     // both motors on a crash, 0 to 1
  float crashSeconds = 0.35f;     // (s)
  float landingStrength = 0.35f;  // the heavy motor on a hard landing, 0 to 1 (the light one at half)
  float landingSeconds = 0.12f;   // (s)
  float hardLandingSpeed = 3.5f;  // least falling speed at touchdown that counts as hard (m/s)

  // Crash response: rumbles once per bike (a crash raises its event on every new contact).
  void Crash();

  void awake() override;
  void fixedUpdate() override;

 private:
  void rumble(float low, float high, float seconds);

  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<BicycleController> controller_;
  float fallSpeed_ = 0.0f;  // fastest downward speed since the rear wheel left the ground (m/s)
  bool airborne_ = false;
  bool crashed_ = false;
};
