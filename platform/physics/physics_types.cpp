#include "platform/physics/physics_types.h"

#include <cmath>
#include <string>

#include "platform/core/type_registry.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Checks that let content refuse a value with its place in the file, before any body exists; the
// setters refuse the same values once built.
std::string positive(float v) { return std::isfinite(v) && v > 0.0f ? std::string() : "expected a positive number"; }
std::string notNegative(float v) { return std::isfinite(v) && v >= 0.0f ? std::string() : "expected a number of 0 or more"; }
std::string positiveSize(const Vec3& v) {
  return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f ? std::string() : "expected three positive edge lengths (m)";
}

std::string axisName(CapsuleCollider::Axis axis) {
  switch (axis) {
    case CapsuleCollider::Axis::X: return "x";
    case CapsuleCollider::Axis::Y: return "y";
    case CapsuleCollider::Axis::Z: return "z";
  }
  return "y";
}
std::string axisProblem(const std::string& name) {
  return name == "x" || name == "y" || name == "z" ? std::string() : "expected the axis \"x\", \"y\" or \"z\"";
}
CapsuleCollider::Axis axisNamed(const std::string& name) {
  return name == "x" ? CapsuleCollider::Axis::X : name == "z" ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y;
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& registry) {
  registry.add<PhysicsMaterial>("PhysicsMaterial")
      .field("staticFriction", &PhysicsMaterial::staticFriction)
      .field("dynamicFriction", &PhysicsMaterial::dynamicFriction);

  // centerOfMass and inertiaTensor override the values computed from the colliders only when a
  // file names them.
  registry.add<Rigidbody>("Rigidbody")
      .method("SetKinematic", &Rigidbody::setKinematic)
      .property("mass", &Rigidbody::mass, &Rigidbody::setMass, positive)
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag, notNegative)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag, notNegative)
      .property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity, positive)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass)
      .property("inertiaTensor", &Rigidbody::inertiaTensor, &Rigidbody::setInertiaTensor, positiveSize);

  registry.add<Collider>("Collider")
      .method("SetTrigger", &Collider::setTrigger)
      .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
      .property("material", [](const Collider& c) { return Ref<PhysicsMaterial>(c.material()); },
                [](Collider& c, const Ref<PhysicsMaterial>& m) { c.setMaterial(m.get()); });
  registry.add<BoxCollider, Collider>("BoxCollider")
      .property("center", &BoxCollider::center, &BoxCollider::setCenter)
      .property("size", &BoxCollider::size, &BoxCollider::setSize, positiveSize);
  registry.add<SphereCollider, Collider>("SphereCollider")
      .property("center", &SphereCollider::center, &SphereCollider::setCenter)
      .property("radius", &SphereCollider::radius, &SphereCollider::setRadius, positive);
  registry.add<CapsuleCollider, Collider>("CapsuleCollider")
      .property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, positive)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, notNegative)
      .property("direction", [](const CapsuleCollider& c) { return axisName(c.direction()); },
                [](CapsuleCollider& c, const std::string& name) { c.setDirection(axisNamed(name)); }, axisProblem);
  registry.add<ConvexMeshCollider, Collider>("ConvexMeshCollider")
      .property("points", &ConvexMeshCollider::points, &ConvexMeshCollider::setPoints);
  // Triangle meshes and heightfields come from generated meshes and terrains, not from files.
  registry.add<TriangleMeshCollider, Collider>("TriangleMeshCollider");
  registry.add<HeightfieldCollider, Collider>("HeightfieldCollider");
}

}  // namespace engine
