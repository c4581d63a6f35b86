// Registration of the rider's components with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

// CyclistAnimController and ProceduralIKHandler with their records.
void registerRiderTypes(engine::TypeRegistry& registry);
