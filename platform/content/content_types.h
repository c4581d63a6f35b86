// Registers the engine types that content and callback lists use directly: GameObject
// ("SetActive"), Component ("SetEnabled", inherited by every component) and Prefab.
#pragma once

namespace engine {

class TypeRegistry;

void registerContentTypes(TypeRegistry& registry);

}  // namespace engine
