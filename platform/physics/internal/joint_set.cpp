/*
 * Turns Joint components into Bullet cone-twist or hinge constraints, each between a joint's own
 * body and its connected body. Adding a joint or losing a body only marks the set stale; sync then
 * builds what is absent and rebuilds what no longer fits. A record outlives its constraint, so a
 * joint can be built again after one of its bodies has gone.
 */
#include "platform/physics/internal/joint_set.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/vectors.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"

namespace engine::detail {

namespace {

btTransform shift(const Vec3& offset) { return btTransform(btQuaternion::getIdentity(), toBt(offset)); }

// A unit vector square to `main`, as near `hint` as it can be.
Vec3 squareTo(const Vec3& main, const Vec3& hint) {
  // Removes the part of the hint that lies along main: for main (1,0,0) and hint (1,1,0), (0,1,0)
  // remains.
  Vec3 side = hint - main * glm::dot(hint, main);
  if (glm::length(side) < 1e-4f) {
    // A hint that is zero or parallel to main leaves no direction, so a coordinate axis replaces
    // it. The 0.9 limit keeps that axis well away from main, so the remainder can be normalized.
    const Vec3 other = std::abs(main.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    side = other - main * glm::dot(other, main);
  }
  return glm::normalize(side);
}

}  // namespace

Quat jointBasis(const Joint& joint, JointFrames::Kind kind) {
  // A zero axis cannot be normalized and falls back to x.
  const Vec3 main = normalizeOrZero(joint.axis) == Vec3(0.0f) ? Vec3(1, 0, 0) : glm::normalize(joint.axis);
  const Vec3 second = squareTo(main, joint.swingAxis);
  // Bullet's cone twists about the frame's x; its hinge turns about the frame's z.
  if (kind == JointFrames::Kind::ConeTwist) return glm::quat_cast(glm::mat3(main, second, glm::cross(main, second)));
  // The columns form a right-handed frame whose z is the joint axis. An axis along x with a swing
  // axis along y gives the columns y, z, x.
  return glm::quat_cast(glm::mat3(second, glm::cross(main, second), main));
}

JointSet::~JointSet() {
  for (Record& record : records_) drop(record);
}

void JointSet::add(Joint& joint) {
  Record record;
  record.joint = &joint;
  records_.push_back(std::move(record));
  stale_ = true;
}

void JointSet::remove(Joint& joint) {
  for (Record& record : records_) {
    if (record.joint == &joint) drop(record);
  }
  std::erase_if(records_, [&](const Record& r) { return r.joint == &joint; });
}

// Must run while the body still exists, as the constraints refer to it. The records stay, and the
// stale mark lets the next sync try them again.
void JointSet::bodyRemoved(const btRigidBody& rigid) {
  for (Record& record : records_) {
    if (!record.constraint) continue;
    if (&record.constraint->getRigidBodyA() == &rigid || &record.constraint->getRigidBodyB() == &rigid) drop(record);
  }
  stale_ = true;
}

void JointSet::drop(Record& record) {
  if (!record.constraint) return;
  // Bullet's world keeps a plain pointer to the constraint, so it has to be taken out before it is
  // freed.
  world_.removeConstraint(record.constraint.get());
  record.constraint.reset();
}

int JointSet::constraintCount() const {
  return static_cast<int>(
      std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.constraint != nullptr; }));
}

// Goes by the joints themselves, not the built constraints, so a joint still waiting to be built
// counts too.
bool JointSet::holdsToDynamic(const Rigidbody& body) const {
  for (const Record& record : records_) {
    const Rigidbody* own = record.joint->getComponent<Rigidbody>();
    const Rigidbody* connected = record.joint->connectedBody.get();
    if (!own || !connected) continue;
    if ((own == &body && !connected->isKinematic()) || (connected == &body && !own->isKinematic())) return true;
  }
  return false;
}

void JointSet::sync() {
  if (!stale_) return;
  // Cleared before the loop because build may set it again to ask for another pass.
  stale_ = false;
  for (Record& record : records_) {
    if (record.constraint) {
      const auto* a = static_cast<const BodyRecord*>(record.constraint->getRigidBodyA().getUserPointer());
      const auto* b = static_cast<const BodyRecord*>(record.constraint->getRigidBodyB().getUserPointer());
      // The constraint frames were computed from both centres of mass, so a constraint is kept
      // only while neither has moved.
      if (a->appliedCenterOfMass == record.centerA && b->appliedCenterOfMass == record.centerB) continue;
      drop(record);
    }
    build(record);
  }
}

void JointSet::build(Record& record) {
  Joint& joint = *record.joint;
  Rigidbody* own = joint.getComponent<Rigidbody>();
  Rigidbody* connected = joint.connectedBody.get();
  if (!own || !connected || own == connected) {
    if (!record.reported) {
      Log::error("Physics: the joint on '" + joint.gameObject().name() +
                 "' needs a Rigidbody on its own object and another one as its connectedBody; it holds nothing");
    }
    // Limits the error to one per record, however often sync retries it.
    record.reported = true;
    return;
  }
  BodyRecord* a = connected->record_;
  BodyRecord* b = own->record_;
  if (!a || !b || (connected->isKinematic() && own->isKinematic())) {
    record.holding = false;  // not in the world (yet), or nothing to hold
    return;
  }
  if (!a->rigid || !b->rigid) {
    // A kinematic body left out of the simulation (no collider) comes back to be held to.
    for (BodyRecord* body : {a, b}) body->dirty = body->dirty || !body->rigid;
    worldDirty_ = true;
    stale_ = true;
    record.holding = false;
    return;
  }
  // The rest pose is taken for a new connected body, or when a joint set to use its starting pose
  // begins to hold. A rebuild after a shifted centre of mass leaves holding true, so a bent limb's
  // current pose does not become its rest pose.
  if (joint.restConnected_ != connected || (joint.restFromStartingPose && !record.holding)) joint.captureRest();
  record.holding = true;

  JointFrames limits;
  joint.describeLimits(limits);
  // Bullet's frames carry no scale, so it goes into the anchor: (0,1,0) on an object scaled by 2
  // becomes (0,2,0).
  const Vec3 anchor = joint.anchor * own->transform().lossyScale();
  const btTransform ownFrame(toBt(jointBasis(joint, limits.kind)), toBt(anchor));
  // The rest pose carries the joint frame from the own body into the connected one, so the two
  // frames coincide when the bodies are at rest.
  const btTransform connectedFrame = toBt(joint.restPosition_, joint.restRotation_) * ownFrame;
  // Bullet measures from the centre of mass, not the object's origin. With the centre at
  // (0,0.5,0), a frame at (0,2,0) moves to (0,1.5,0).
  const btTransform frameA = shift(-a->appliedCenterOfMass) * connectedFrame;
  const btTransform frameB = shift(-b->appliedCenterOfMass) * ownFrame;
  if (limits.kind == JointFrames::Kind::ConeTwist) {
    auto cone = std::make_unique<btConeTwistConstraint>(*a->rigid, *b->rigid, frameA, frameB);
    // Bullet's default correction (0.3) lets a thrown limb sit past its limit under load.
    cone->setLimit(limits.swing1, limits.swing2, limits.twist, 1.0f, 0.6f, 1.0f);
    record.constraint = std::move(cone);
  } else {
    auto hinge = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, frameA, frameB, false);
    // Bullet measures the hinge the other way round from the joint's right-handed turn.
    // A firmer correction than Bullet's default (0.3) keeps a loaded elbow from overstretching.
    hinge->setLimit(-limits.upper, -limits.lower, 0.9f, 0.6f, 1.0f);
    record.constraint = std::move(hinge);
  }
  // Remembered so that sync can tell when these frames are out of date.
  record.centerA = a->appliedCenterOfMass;
  record.centerB = b->appliedCenterOfMass;
  // The joined bodies must not collide with each other.
  world_.addConstraint(record.constraint.get(), true);
}

}  // namespace engine::detail
