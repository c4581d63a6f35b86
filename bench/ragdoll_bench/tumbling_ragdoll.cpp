/*
 * Builds a jointed figure from a table of bones and throws it, again and again, from the same
 * pose. The constructor makes the ground, then one object per bone with its collider, rigid body
 * and joint to the parent, and ends with restart(), which records the poses on its first call and
 * gives the throw its speed. step() then advances the scene and its physics. bodies_ follows the
 * order of the table, so a bone's parent index also finds the parent's body.
 */
#include "bench/ragdoll_bench/tumbling_ragdoll.h"

#include "platform/core/clock.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"

namespace bench {

namespace {

using engine::Vec3;

enum class Shape { Box, Sphere, Limb };
enum class Kind { None, Cone, Hinge };

// One bone in the standing pose: its place under its parent, its shape and its joint.
struct Bone {
  const char* name;
  int parent;  // index in the table, -1 for the hips
  // The bone's origin is its upper end for a limb and its centre for a box or sphere.
  Vec3 local;  // (m) under the parent
  Shape shape;
  Vec3 size;   // box edges, or (radius, height, 0) for a limb, (radius, 0, 0) for a sphere
  float mass;  // (kg)
  Kind kind;
  // A hinge leaves the third value unused.
  Vec3 limits;  // cone: swing1, swing2, twist; hinge: lower, upper (degrees)
};

// A parent must stand before its children, since the constructor looks up its body in the ones
// already made: LowerArm.L has index 4 and parent 3. The masses add up to 55 kg.
const Bone kBones[] = {
    {"Hips", -1, {0.0f, 1.0f, 0.0f}, Shape::Box, {0.32f, 0.2f, 0.2f}, 10.0f, Kind::None, {}},
    {"Chest", 0, {0.0f, 0.35f, 0.0f}, Shape::Box, {0.36f, 0.3f, 0.22f}, 12.0f, Kind::Cone, {30.0f, 20.0f, 25.0f}},
    {"Head", 1, {0.0f, 0.37f, 0.0f}, Shape::Sphere, {0.11f, 0.0f, 0.0f}, 4.0f, Kind::Cone, {40.0f, 30.0f, 45.0f}},
    {"UpperArm.L", 1, {-0.24f, 0.1f, 0.0f}, Shape::Limb, {0.05f, 0.3f, 0.0f}, 2.0f, Kind::Cone, {80.0f, 60.0f, 40.0f}},
    {"LowerArm.L",
     3,
     {0.0f, -0.3f, 0.0f},
     Shape::Limb,
     {0.045f, 0.28f, 0.0f},
     1.5f,
     Kind::Hinge,
     {-140.0f, 0.0f, 0.0f}},
    {"UpperArm.R", 1, {0.24f, 0.1f, 0.0f}, Shape::Limb, {0.05f, 0.3f, 0.0f}, 2.0f, Kind::Cone, {80.0f, 60.0f, 40.0f}},
    {"LowerArm.R",
     5,
     {0.0f, -0.3f, 0.0f},
     Shape::Limb,
     {0.045f, 0.28f, 0.0f},
     1.5f,
     Kind::Hinge,
     {-140.0f, 0.0f, 0.0f}},
    {"UpperLeg.L", 0, {-0.1f, -0.1f, 0.0f}, Shape::Limb, {0.07f, 0.44f, 0.0f}, 7.0f, Kind::Cone, {80.0f, 30.0f, 20.0f}},
    {"LowerLeg.L",
     7,
     {0.0f, -0.44f, 0.0f},
     Shape::Limb,
     {0.055f, 0.42f, 0.0f},
     4.0f,
     Kind::Hinge,
     {0.0f, 140.0f, 0.0f}},
    {"UpperLeg.R", 0, {0.1f, -0.1f, 0.0f}, Shape::Limb, {0.07f, 0.44f, 0.0f}, 7.0f, Kind::Cone, {80.0f, 30.0f, 20.0f}},
    {"LowerLeg.R",
     9,
     {0.0f, -0.44f, 0.0f},
     Shape::Limb,
     {0.055f, 0.42f, 0.0f},
     4.0f,
     Kind::Hinge,
     {0.0f, 140.0f, 0.0f}},
};

// The throw: over the bars at crash speed, plus the upward kick.
const Vec3 kThrowVelocity{0.0f, 2.0f, 8.0f};
// Added to the hips alone; the other bones follow through the hierarchy. The hips start at 1.0 +
// 0.6 = 1.6 m and the knees at 1.6 - 0.1 - 0.44 = 1.06 m.
const Vec3 kThrowOffset{0.0f, 0.6f, 0.0f};

void addShape(engine::GameObject& o, const Bone& bone) {
  switch (bone.shape) {
    case Shape::Box: o.addComponent<engine::BoxCollider>().setSize(bone.size); break;
    case Shape::Sphere: o.addComponent<engine::SphereCollider>().setRadius(bone.size.x); break;
    case Shape::Limb: {
      auto& c = o.addComponent<engine::CapsuleCollider>();
      c.setRadius(bone.size.x);
      c.setHeight(bone.size.y);
      // Hangs the capsule below the bone's origin: an upper arm of 0.3 m has its centre at -0.15,
      // and the lower arm begins at -0.3, where it ends.
      c.setCenter({0.0f, -0.5f * bone.size.y, 0.0f});
      break;
    }
  }
}

void addJoint(engine::GameObject& o, const Bone& bone, engine::Rigidbody& parent) {
  if (bone.kind == Kind::Cone) {
    auto& j = o.addComponent<engine::ConeTwistJoint>();
    j.connectedBody = &parent;
    // The twist axis points to the side of the parent the bone sits on: down for the upper legs (y
    // = -0.1), up for the chest, head and upper arms.
    j.axis = {0.0f, bone.local.y >= 0.0f ? 1.0f : -1.0f, 0.0f};
    j.swingAxis = {0.0f, 0.0f, 1.0f};
    j.swingLimit1 = bone.limits.x;
    j.swingLimit2 = bone.limits.y;
    j.twistLimit = bone.limits.z;
  } else if (bone.kind == Kind::Hinge) {
    auto& j = o.addComponent<engine::HingeJoint>();
    j.connectedBody = &parent;
    // Elbows and knees both turn about the sideways axis; their limits, -140 to 0 and 0 to 140
    // degrees, make them bend in opposite directions.
    j.axis = {1.0f, 0.0f, 0.0f};
    j.lowerLimit = bone.limits.x;
    j.upperLimit = bone.limits.y;
  }
}

}  // namespace

TumblingRagdoll::TumblingRagdoll() {
  engine::GameObject& ground = scene_.createObject("Ground");
  // The box is 1 m thick, so its top lies at y = 0.
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.addComponent<engine::BoxCollider>().setSize({200.0f, 1.0f, 200.0f});
  {
    // The block closes the batch before restart() below reads the poses and sets the velocities.
    engine::Scene::ConstructionBatch batch(scene_);
    for (const Bone& bone : kBones) {
      engine::Transform* parent =
          bone.parent >= 0 ? &bodies_[static_cast<std::size_t>(bone.parent)]->transform() : nullptr;
      engine::GameObject& o = scene_.createObject(bone.name, parent);
      o.transform().setLocalPosition(bone.parent >= 0 ? bone.local : bone.local + kThrowOffset);
      addShape(o, bone);
      auto& body = o.addComponent<engine::Rigidbody>();
      body.setMass(bone.mass);
      body.setAngularDrag(0.5f);
      body.setMaxAngularVelocity(20.0f);
      // At the throw's 8.2 m/s a body covers about 0.16 m in a 0.02 s step, more than a limb's
      // thickness, and could otherwise pass through what it hits.
      body.setContinuousCollision(true);
      if (bone.parent >= 0) addJoint(o, bone, *bodies_[static_cast<std::size_t>(bone.parent)]);
      bodies_.push_back(&body);
    }
  }
  restart();
}

void TumblingRagdoll::step() {
  scene_.runFixedStep();
  world_.physicsStep(engine::kFixedStepSeconds);
}

void TumblingRagdoll::restart() {
  // Only the first call, from the constructor, records the poses, while the figure still stands as
  // built. Later calls find starts_ filled and reuse it, so every throw begins alike.
  if (starts_.empty()) {
    world_.refresh();
    for (engine::Rigidbody* body : bodies_)
      starts_.push_back({body, body->transform().position(), body->transform().rotation()});
  }
  for (const Start& s : starts_) {
    s.body->transform().setPositionAndRotation(s.position, s.rotation);
    // All bodies get the same velocity and no spin, so the figure sets off as one piece and the
    // joints start without strain.
    s.body->setVelocity(kThrowVelocity);
    s.body->setAngularVelocity(Vec3(0.0f));
  }
}

}  // namespace bench
