#include "platform/content/content_types.h"

#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace engine {

void registerContentTypes(TypeRegistry& registry) {
  registry.add<GameObject>("GameObject").method("SetActive", &GameObject::setActive);
  registry.add<Component>("Component").method("SetEnabled", &Component::setEnabled);
  registry.add<Prefab>("Prefab");
}

}  // namespace engine
