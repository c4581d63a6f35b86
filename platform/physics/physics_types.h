// Registers the physics components with the type registry.
#pragma once

namespace engine {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
