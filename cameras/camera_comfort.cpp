/*
 * Switches three settings of the sibling BicycleCamera between the scene's own values and calmer
 * ones. awake() captures the scene's values once, update() works out the wanted state each frame,
 * and apply() writes the camera only when that state changes. The calm values are computed from
 * the captured ones, so repeated switching does not compound them.
 */
#include "cameras/camera_comfort.h"

#include <algorithm>

#include "cameras/bicycle_camera.h"
#include "input/control_preferences.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"

void CameraComfort::awake() {
  camera_ = getComponent<BicycleCamera>();
  if (BicycleCamera* c = camera_.get()) {
    rotationSnapTime_ = c->rotationSnapTime;
    heightDamping_ = c->heightDamping;
    distanceSnapTime_ = c->distanceSnapTime;
  }
}

void CameraComfort::update() {
  const BicycleCamera* c = camera_.get();
  if (!c) return;
  const auto* store = scene().services().get<engine::PreferenceStore>();
  const bool calm = store && control_prefs::reduceMotion(*store);
  const bool rider = calm && c->target && c->target.get() == c->cyclistHips.get();
  // The rider state is tested as well, since a crash or the next enable changes the followed
  // object while the setting stays on.
  if (calm != calm_ || rider != rider_) apply(calm, rider);
}

void CameraComfort::apply(bool calm, bool rider) {
  BicycleCamera* c = camera_.get();
  calm_ = calm;
  rider_ = rider;
  if (!c) return;
  if (!calm) {
    c->rotationSnapTime = rotationSnapTime_;
    c->heightDamping = heightDamping_;
    c->distanceSnapTime = distanceSnapTime_;
    return;
  }
  const float heightFactor = std::clamp(heightDampingFactor, 0.0f, 1.0f);
  // With 0.3 s from the scene and a factor of 2.5, the heading takes 0.75 s, or 1.5 s on the
  // rider. Here max() stops the rider's value from being quicker than the scene's.
  c->rotationSnapTime = rider ? std::max(riderHeadingSnapTime, rotationSnapTime_)
                              : rotationSnapTime_ * std::max(headingSmoothingFactor, 1.0f);
  c->heightDamping =
      rider ? std::min(riderHeightDamping, heightDamping_ * heightFactor) : heightDamping_ * heightFactor;
  c->distanceSnapTime = std::max(distanceSnapTime_, leastDistanceSnapTime);
}
