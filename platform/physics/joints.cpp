#include "platform/physics/joints.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/vectors.h"
#include "platform/physics/internal/joint_set.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

float radians(float degrees) { return degrees * kRadiansPerDegree; }
float degrees(float radians) { return radians / kRadiansPerDegree; }

// The turn of `q` about the unit axis with index `axis` (0 x, 1 y, 2 z), and the rest of it.
void splitTwist(const Quat& q, int axis, float& twistRadians, Quat& swing) {
  Quat twist(q.w, axis == 0 ? q.x : 0.0f, axis == 1 ? q.y : 0.0f, axis == 2 ? q.z : 0.0f);
  const float length = glm::length(twist);
  twist = length > 1e-6f ? twist / length : Quat(1, 0, 0, 0);
  if (twist.w < 0.0f) twist = -twist;  // the short way round
  const float along = axis == 0 ? twist.x : axis == 1 ? twist.y : twist.z;
  twistRadians = 2.0f * std::atan2(along, twist.w);
  swing = q * glm::inverse(twist);
}

detail::JointFrames::Kind kindOf(const Joint& joint) {
  return dynamic_cast<const HingeJoint*>(&joint) ? detail::JointFrames::Kind::Hinge
                                                 : detail::JointFrames::Kind::ConeTwist;
}

}  // namespace

Joint::~Joint() {
  if (world_) world_->impl().joints.remove(*this);
}

void Joint::captureRest() {
  const Rigidbody* connected = connectedBody.get();
  restConnected_ = connected;
  if (!connected) return;
  const Quat toConnected = glm::inverse(connected->transform().rotation());
  restRotation_ = toConnected * transform().rotation();
  restPosition_ = toConnected * (transform().position() - connected->transform().position());
  restCaptured_ = true;
}

void Joint::onEnable() {
  // The first enable fixes the rest pose; later ones keep it, whatever pose the bodies are in.
  if (!restCaptured_) captureRest();
  world_ = &PhysicsWorld::ensure(scene());
  world_->impl().joints.add(*this);
}

void Joint::start() {
  // Code that adds a joint and then names its connected body is in time until here.
  if (!restCaptured_) captureRest();
}

void Joint::onDisable() {
  if (world_) world_->impl().joints.remove(*this);
  world_ = nullptr;
}

void Joint::onDestroy() { onDisable(); }

Quat Joint::deviationFromRest() const {
  const Rigidbody* connected = connectedBody.get();
  if (!connected || !restCaptured_) return Quat(1, 0, 0, 0);
  const Quat now = glm::inverse(connected->transform().rotation()) * transform().rotation();
  const Quat basis = detail::jointBasis(*this, kindOf(*this));
  return glm::normalize(glm::inverse(basis) * glm::inverse(restRotation_) * now * basis);
}

// --- Cone and twist ---------------------------------------------------------------------------------

Vec3 ConeTwistJoint::swingSwingTwist() const {
  // Measured as the solver holds it: the cone lies in this body's frame and turns with its twist
  // (the connected body's axis is kept inside it), so the turn back to the rest pose is split into
  // a swing after the twist. The signs are flipped back so that a tilt of `axis` towards
  // `swingAxis` reads positive, as it does exactly while there is no twist.
  float twist = 0.0f;
  Quat swing;
  splitTwist(glm::inverse(deviationFromRest()), 0, twist, swing);
  if (swing.w < 0.0f) swing = -swing;
  const float angle = 2.0f * std::acos(std::min(1.0f, swing.w));
  const Vec3 axisOfSwing = normalizeOrZero(Vec3(swing.x, swing.y, swing.z));
  return -Vec3(degrees(angle * axisOfSwing.z), degrees(angle * axisOfSwing.y), degrees(twist));
}

bool ConeTwistJoint::withinLimits(float toleranceDegrees) const {
  const Vec3 angles = swingSwingTwist();
  const float span1 = swingLimit1 + toleranceDegrees;
  const float span2 = swingLimit2 + toleranceDegrees;
  const float cone = (angles.x * angles.x) / (span1 * span1) + (angles.y * angles.y) / (span2 * span2);
  return cone <= 1.0f && std::abs(angles.z) <= twistLimit + toleranceDegrees;
}

void ConeTwistJoint::describeLimits(detail::JointFrames& frames) const {
  frames.kind = detail::JointFrames::Kind::ConeTwist;
  frames.swing1 = radians(swingLimit1);
  frames.swing2 = radians(swingLimit2);
  frames.twist = radians(twistLimit);
}

// --- Hinge ------------------------------------------------------------------------------------------

float HingeJoint::angle() const {
  float turn = 0.0f;
  Quat rest;
  splitTwist(deviationFromRest(), 2, turn, rest);
  return degrees(turn);
}

float HingeJoint::offAxisDegrees() const {
  float turn = 0.0f;
  Quat offAxis;
  splitTwist(deviationFromRest(), 2, turn, offAxis);
  return degrees(2.0f * std::acos(std::min(1.0f, std::abs(offAxis.w))));
}

bool HingeJoint::withinLimits(float toleranceDegrees) const {
  const float turn = angle();
  return turn >= lowerLimit - toleranceDegrees && turn <= upperLimit + toleranceDegrees &&
         offAxisDegrees() <= toleranceDegrees;
}

void HingeJoint::describeLimits(detail::JointFrames& frames) const {
  frames.kind = detail::JointFrames::Kind::Hinge;
  frames.lower = radians(lowerLimit);
  frames.upper = radians(upperLimit);
}

}  // namespace engine
