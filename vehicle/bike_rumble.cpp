/*
 * Turns two events into gamepad rumble: a crash, which arrives as a call, and a hard landing,
 * which the fixed step finds by tracking the fall while the rear wheel is off the ground. Both end
 * in one helper that asks the player's preference first. After a crash, landings are no longer
 * tested.
 */
#include "vehicle/bike_rumble.h"

#include <algorithm>

#include "input/control_preferences.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/i_on_ground.h"

void BikeRumble::awake() {
  body_ = getComponent<engine::Rigidbody>();
  controller_ = getComponent<BicycleController>();
}

void BikeRumble::Crash() {
  if (crashed_) return;
  crashed_ = true;
  rumble(crashStrength, crashStrength, crashSeconds);
}

void BikeRumble::fixedUpdate() {
  const engine::Rigidbody* body = body_.get();
  const BicycleController* controller = controller_.get();
  if (!body || !controller || crashed_) return;
  IOnGround* ground = controller->RearWheelGroundTest();
  if (!ground) return;
  if (!ground->IsOnGround()) {
    airborne_ = true;
    // Keeps the peak, not the latest value: falling speeds of 2, 4 and 1 m/s leave 4, which passes
    // the default threshold of 3.5.
    fallSpeed_ = std::max(fallSpeed_, -body->velocity().y);
    return;
  }
  if (airborne_ && fallSpeed_ >= hardLandingSpeed) rumble(landingStrength, landingStrength * 0.5f, landingSeconds);
  airborne_ = false;
  fallSpeed_ = 0.0f;
}

void BikeRumble::rumble(float low, float high, float seconds) {
  // Only a store that says no blocks the rumble; without a store it goes ahead.
  if (const auto* store = scene().services().get<engine::PreferenceStore>(); store && !control_prefs::rumble(*store))
    return;
  if (auto* input = scene().services().get<engine::InputSystem>()) input->rumble(low, high, seconds);
}
