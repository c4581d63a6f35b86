/*
 * Tells the type registry which physics types content can create and which values it can set on
 * them. Bodies and colliders are read and written through their getters and setters, so a value
 * from content takes the same path as one set by code. Numbers carry a range, and the capsule's
 * axis passes through text, with a check that refuses unknown names. The joint types are
 * registered by the same call.
 */
#include "platform/physics/physics_types.h"

#include <cmath>
#include <string>

#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joint_types.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

std::string axisName(CapsuleCollider::Axis axis) {
  switch (axis) {
    case CapsuleCollider::Axis::X: return "x";
    case CapsuleCollider::Axis::Y: return "y";
    case CapsuleCollider::Axis::Z: return "z";
  }
  // Reached only by a value outside the enum; "y" matches the fallback in axisNamed.
  return "y";
}
// An empty result means the name is accepted. Names are case-sensitive, so "X" is refused.
std::string axisProblem(const std::string& name) {
  return name == "x" || name == "y" || name == "z" ? std::string() : "expected the axis \"x\", \"y\" or \"z\"";
}
// Turns every name but "x" and "z" into Y, so it cannot report a bad one; axisProblem is
// registered beside it for that. A new axis has to be added to all three helpers.
CapsuleCollider::Axis axisNamed(const std::string& name) {
  return name == "x" ? CapsuleCollider::Axis::X : name == "z" ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y;
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
  // These are plain members written directly, with no setter to run, because friction is read
  // again on every physics step.
  registry.add<PhysicsMaterial>("PhysicsMaterial")
      .field("staticFriction", &PhysicsMaterial::staticFriction, ranges::kFriction)
      .field("dynamicFriction", &PhysicsMaterial::dynamicFriction, ranges::kFriction);

  // centerOfMass and inertiaTensor override the values computed from the colliders only when a
  // file names them. Content and the setters refuse the same ranges (value_range.h).
  registry.add<Rigidbody>("Rigidbody")
      .method("SetKinematic", &Rigidbody::setKinematic)
      .property("mass", &Rigidbody::mass, &Rigidbody::setMass, ranges::kMass)
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag, ranges::kDrag)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag, ranges::kDrag)
      .property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity,
                ranges::kAngularSpeed)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property("continuousCollision", &Rigidbody::continuousCollision, &Rigidbody::setContinuousCollision)
      .property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass, ranges::kOffset)
      .property("inertiaTensor", &Rigidbody::inertiaTensor, &Rigidbody::setInertiaTensor, ranges::kInertia);

  // Holds what the shapes share, so the types below add only their geometry. The material is a
  // plain pointer in the collider's interface, and the lambdas convert it to and from the Ref that
  // content uses.
  registry.add<Collider>("Collider")
      .method("SetTrigger", &Collider::setTrigger)
      .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
      .property(
          "material", [](const Collider& c) { return Ref<PhysicsMaterial>(c.material()); },
          [](Collider& c, const Ref<PhysicsMaterial>& m) { c.setMaterial(m.get()); });
  registry.add<BoxCollider, Collider>("BoxCollider")
      .property("center", &BoxCollider::center, &BoxCollider::setCenter, ranges::kOffset)
      .property("size", &BoxCollider::size, &BoxCollider::setSize, ranges::kLength);
  registry.add<SphereCollider, Collider>("SphereCollider")
      .property("center", &SphereCollider::center, &SphereCollider::setCenter, ranges::kOffset)
      .property("radius", &SphereCollider::radius, &SphereCollider::setRadius, ranges::kLength);
  // Height has a wider range than radius because zero is workable: ShapeBuilder::capsule raises a
  // short length to the diameter, so radius 0.5 with height 0 gives length 1 and cylinder 0, a
  // sphere.
  registry.add<CapsuleCollider, Collider>("CapsuleCollider")
      .property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter, ranges::kOffset)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, ranges::kLength)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, ranges::kLengthOrZero)
      .property(
          "direction", [](const CapsuleCollider& c) { return axisName(c.direction()); },
          [](CapsuleCollider& c, const std::string& name) { c.setDirection(axisNamed(name)); }, axisProblem);
  registry.add<ConvexMeshCollider, Collider>("ConvexMeshCollider")
      .property("points", &ConvexMeshCollider::points, &ConvexMeshCollider::setPoints, ranges::kOffset);
  // Triangle meshes and heightfields come from generated meshes and terrains, not from files.
  registry.add<TriangleMeshCollider, Collider>("TriangleMeshCollider");
  registry.add<HeightfieldCollider, Collider>("HeightfieldCollider");
  // Joints follow Rigidbody, the type their connectedBody refers to. Callers of this function need
  // no separate call for them.
  registerJointTypes(registry);
}

}  // namespace engine
