// Registers the input components that content may use.
#pragma once

namespace engine {
class TypeRegistry;
void registerInputTypes(TypeRegistry& registry);
}  // namespace engine
