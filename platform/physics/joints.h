// Joints hold this object's body to a connected body at an anchor, with limits on how far the two
// may turn against each other: a cone-twist joint (shoulders, hips, neck, spine) and a hinge
// (elbows, knees). The two bodies joined by an enabled joint never collide with each other.
//
// The rest pose is the two objects' relative pose when the joint is first enabled with its
// connected body set, or else at its start (for a prefab, the pose its file gives, before any
// animation runs); the limits are measured from it. A joint
// whose two bodies are both kinematic holds nothing and costs nothing in the solver; it acts again
// as soon as one of them is dynamic.
//
// Limitations: both bodies must be on objects with a Rigidbody; a joint without its own body, or
// without a connected body, holds nothing (an error is logged once when it is enabled). Limits are
// symmetric for the cone and the twist (Bullet's cone-twist model); the solver corrects a limit over
// a few steps, so a hard landing can push a limb up to about 25 degrees past it for a step or two,
// and under a body's weight a limb may rest a few degrees past it.
#pragma once

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
class JointSet;
struct JointFrames;
}  // namespace detail

class Joint : public Component {
 public:
  ~Joint() override;

  // The body this object's body is held to; the joint holds nothing while it is empty.
  Ref<Rigidbody> connectedBody;
  // Pivot in this object's frame (m).
  Vec3 anchor{0.0f};
  // Main axis in this object's frame: the twist axis of a cone, the hinge axis of a hinge.
  Vec3 axis{1.0f, 0.0f, 0.0f};
  // Second axis in this object's frame, made square to `axis`: the cone's first swing tilts `axis`
  // towards it.
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  // Take the rest pose afresh each time the joint starts to hold (a ragdoll's pose at the moment it
  // falls) instead of once at the first enable: for bones that an animation or IK may have turned
  // far from their file pose, where limits about the file pose would snap the body at once.
  bool restFromStartingPose = false;

  // The rotation of this body against the connected one since the rest pose, in the joint's frame
  // (x along `axis`, y along `swingAxis`, z the third axis). Identity at rest.
  Quat deviationFromRest() const;
  // True when the bodies' poses now keep the joint's limits, with `toleranceDegrees` of slack.
  virtual bool withinLimits(float toleranceDegrees) const = 0;

  void onEnable() final;
  void start() final;
  void onDisable() final;
  void onDestroy() final;

 protected:
  Joint() = default;

 private:
  friend class detail::JointSet;
  // The limits in the joint's frame, for the builder.
  virtual void describeLimits(detail::JointFrames& frames) const = 0;
  void captureRest();

  bool restCaptured_ = false;
  Vec3 restPosition_{0.0f};                   // this object's origin in the connected object's frame (m)
  Quat restRotation_{1.0f, 0, 0, 0};          // this object's rotation in the connected object's frame
  const Rigidbody* restConnected_ = nullptr;  // the body the rest pose was taken against
  PhysicsWorld* world_ = nullptr;             // set while registered
};

// Shoulders, hips, neck and spine: `axis` may swing inside an elliptical cone and twist about itself.
// The cone is this body's (Bullet's cone-twist model): it turns with the body's twist, so a limb
// twisted by t has the long and short sides of its cone turned by t against the connected body.
class ConeTwistJoint final : public Joint {
 public:
  // Largest tilt of `axis` towards `swingAxis`, either way (degrees, 0..180).
  float swingLimit1 = 45.0f;
  // Largest tilt of `axis` at right angles to that, either way (degrees, 0..180).
  float swingLimit2 = 45.0f;
  // Largest twist about `axis`, either way (degrees, 0..180).
  float twistLimit = 30.0f;

  // Swing towards `swingAxis`, swing at right angles to it and twist, since the rest pose (degrees),
  // in the body's own twisted frame, where the solver holds the cone.
  Vec3 swingSwingTwist() const;
  bool withinLimits(float toleranceDegrees) const override;

 private:
  void describeLimits(detail::JointFrames& frames) const override;
};

// Elbows and knees: turns about `axis` only, between two angles.
class HingeJoint final : public Joint {
 public:
  // Turn about `axis` (right-handed about the axis, from the rest pose) allowed, lower and upper
  // bound (degrees, -180..180, lower <= upper).
  float lowerLimit = 0.0f;
  float upperLimit = 90.0f;

  // The turn about `axis` since the rest pose (degrees, -180..180).
  float angle() const;
  // How far the bodies have turned off the hinge axis (degrees).
  float offAxisDegrees() const;
  bool withinLimits(float toleranceDegrees) const override;

 private:
  void describeLimits(detail::JointFrames& frames) const override;
};

}  // namespace engine
