/*
 * Describes the joints and the collision exception to the type registry, so that content can set
 * their members by name. The small check functions answer with an empty string for a good value
 * and with the error text for a bad one. Joint carries the shared properties, and the cone-twist
 * and hinge types name it as their base.
 */
#include "platform/physics/joint_types.h"

#include <cmath>
#include <string>

#include "platform/core/type_registry.h"
#include "platform/physics/ignore_collisions.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

std::string halfTurn(float v) {
  return std::isfinite(v) && v >= 0.0f && v <= 180.0f ? std::string() : "expected an angle from 0 to 180 degrees";
}
std::string signedHalfTurn(float v) {
  return std::isfinite(v) && v >= -180.0f && v <= 180.0f ? std::string() : "expected an angle from -180 to 180 degrees";
}
// A vector this short gives no usable direction to build the joint frame from; (0, 0.00005, 0) is
// refused, while any longer one passes without being normalized.
std::string someDirection(const Vec3& v) {
  return glm::length(v) > 1e-4f ? std::string() : "expected a direction (a vector that is not zero)";
}

// An angle (degrees) that content sets, checked with its place in the file.
template <class J>
void angleProperty(TypeRegistry::Builder<J>& builder, const char* name, float J::*member, std::string (*check)(float)) {
  // The lambdas copy the member pointer, so they stay valid after this call returns.
  builder.property(
      name, [member](const J& j) { return j.*member; }, [member](J& j, float v) { j.*member = v; }, check);
}

}  // namespace

void registerJointTypes(TypeRegistry& registry) {
  registry.add<IgnoreCollisions>("IgnoreCollisions").field("with", &IgnoreCollisions::with);
  registry.add<Joint>("Joint")
      .field("connectedBody", &Joint::connectedBody)
      .field("anchor", &Joint::anchor)
      .property(
          "axis", [](const Joint& j) { return j.axis; }, [](Joint& j, const Vec3& v) { j.axis = v; }, someDirection)
      .property(
          "swingAxis", [](const Joint& j) { return j.swingAxis; }, [](Joint& j, const Vec3& v) { j.swingAxis = v; },
          someDirection)
      .field("restFromStartingPose", &Joint::restFromStartingPose);
  auto cone = registry.add<ConeTwistJoint, Joint>("ConeTwistJoint");
  // Cone and twist limits are sizes that apply either way, so they start at 0; a hinge's bounds
  // are signed turns, so -30 is valid there but not here.
  angleProperty(cone, "swingLimit1", &ConeTwistJoint::swingLimit1, halfTurn);
  angleProperty(cone, "swingLimit2", &ConeTwistJoint::swingLimit2, halfTurn);
  angleProperty(cone, "twistLimit", &ConeTwistJoint::twistLimit, halfTurn);
  auto hinge = registry.add<HingeJoint, Joint>("HingeJoint");
  angleProperty(hinge, "lowerLimit", &HingeJoint::lowerLimit, signedHalfTurn);
  angleProperty(hinge, "upperLimit", &HingeJoint::upperLimit, signedHalfTurn);
}

}  // namespace engine
