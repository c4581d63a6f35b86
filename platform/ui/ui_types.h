// Registers the interface's component types with the type registry.
#pragma once

namespace engine {

class TypeRegistry;

void registerUiTypes(TypeRegistry& registry);

}  // namespace engine
