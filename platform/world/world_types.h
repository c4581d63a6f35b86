// Registers the world-building components (GroundLayout and its records, EmitContinuously).
#pragma once

namespace engine {
class TypeRegistry;
void registerWorldTypes(TypeRegistry& registry);
}  // namespace engine
