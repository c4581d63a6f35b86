// The world's joints as Bullet constraints. A constraint exists while both of its bodies are in
// the world and at least one is dynamic; it is rebuilt when either body is (bodies are rebuilt when
// they change kind or shape), so a joint never points at a body Bullet no longer knows.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/types.h"

namespace engine {
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;

// What a joint type tells the builder: its kind and limits (radians).
struct JointFrames {
  enum class Kind { ConeTwist, Hinge };
  Kind kind = Kind::ConeTwist;
  float swing1 = 0.0f;  // cone: about the joint frame's z (tilt of the axis towards the swing axis)
  float swing2 = 0.0f;  // cone: about the joint frame's y
  float twist = 0.0f;   // cone: about the axis
  float lower = 0.0f;   // hinge: turn about the axis, right-handed
  float upper = 0.0f;
};

// The joint frame's rotation in its object's frame: x along the cone's axis (or z along the hinge
// axis), the swing axis made square to it.
Quat jointBasis(const Joint& joint, JointFrames::Kind kind);

class JointSet {
 public:
  // `worldDirty` is the world's flag that asks for a rebuild before the next step.
  JointSet(btDiscreteDynamicsWorld& world, bool& worldDirty) : world_(world), worldDirty_(worldDirty) {}
  ~JointSet();
  JointSet(const JointSet&) = delete;
  JointSet& operator=(const JointSet&) = delete;

  void add(Joint& joint);
  void remove(Joint& joint);
  // Before Bullet's body goes away: the constraints on it go first.
  void bodyRemoved(const btRigidBody& rigid);
  // Bodies were rebuilt or moved their centres of mass: look again before the next step.
  void markStale() { stale_ = true; }
  // Builds what is missing; cheap when nothing was rebuilt since the last call.
  void sync();

  int constraintCount() const;
  // True when a joint holds `body` to a dynamic body: then `body` must be simulated even while it
  // is kinematic with no collider.
  bool holdsToDynamic(const Rigidbody& body) const;

 private:
  struct Record {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Vec3 centerA{0.0f};  // centres of mass the frames were built for (connected body, own body)
    Vec3 centerB{0.0f};
    bool reported = false;  // an unusable joint is logged once
    bool holding = false;   // held since its bodies last were both kinematic (or absent)
  };
  void build(Record& record);
  void drop(Record& record);

  btDiscreteDynamicsWorld& world_;
  bool& worldDirty_;
  std::vector<Record> records_;
  bool stale_ = true;
};

}  // namespace engine::detail
