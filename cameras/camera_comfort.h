// "Reduce Motion" for the follow camera: while the player's comfort setting is on, the sibling
// BicycleCamera chases with calmer editor values (a slower heading, a slower height easing and a
// smoothed distance), and while it follows the tumbling rider after a crash (its target is the
// rider's hips) more steadily still. Only
// the camera's editor values change; its rules stay as they are. With the setting off the camera
// keeps the values its scene gave it.
//
// The setting is read from the preference store in every frame step, before the camera's
// after-frame chase, so turning it on or off on the Controls screen takes effect at once. Without a store the setting
// reads off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class BicycleCamera;

class CameraComfort final : public engine::Component {
 public:
  // --- Editor settings ---
  float headingSmoothingFactor = 2.5f;  // rotationSnapTime is multiplied by this (1 or more)
  float heightDampingFactor = 0.4f;     // heightDamping is multiplied by this (0 to 1)
  float leastDistanceSnapTime = 0.6f;   // distanceSnapTime is raised to at least this (s)
  float riderHeadingSnapTime = 1.5f;    // heading smooth time while following the rider after a crash (s)
  float riderHeightDamping = 0.5f;      // height easing while following the rider after a crash

  // Whether the calm values are in force.
  bool calm() const { return calm_; }

  void awake() override;
  void update() override;

 private:
  void apply(bool calm, bool rider);

  engine::Ref<BicycleCamera> camera_;
  // The scene's own values, restored when the setting goes off.
  float rotationSnapTime_ = 0.0f;
  float heightDamping_ = 0.0f;
  float distanceSnapTime_ = 0.0f;
  bool calm_ = false;   // the calm values are in force
  bool rider_ = false;  // ... those for the rider
};
