#include "platform/physics/physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& registry) {
  registry.add<Rigidbody>("Rigidbody").method("SetKinematic", &Rigidbody::setKinematic);
  registry.add<Collider>("Collider").method("SetTrigger", &Collider::setTrigger);
  registry.add<BoxCollider, Collider>("BoxCollider");
  registry.add<SphereCollider, Collider>("SphereCollider");
  registry.add<CapsuleCollider, Collider>("CapsuleCollider");
  registry.add<ConvexMeshCollider, Collider>("ConvexMeshCollider");
  registry.add<TriangleMeshCollider, Collider>("TriangleMeshCollider");
  registry.add<HeightfieldCollider, Collider>("HeightfieldCollider");
  registry.add<PhysicsMaterial>("PhysicsMaterial");
}

}  // namespace engine
