#include "platform/content/content_types.h"

#include "platform/content/prefab.h"
#include "platform/content/prefab_instance.h"
#include "platform/core/type_registry.h"

namespace engine {

void registerContentTypes(TypeRegistry& registry) {
  // GameObject, Component and Asset are registered by the registry itself.
  registry.add<Prefab>("Prefab");
  registry.add<PrefabInstance>("PrefabInstance").field("prefab", &PrefabInstance::prefab);
}

}  // namespace engine
