/*
 * Builds the prefab's copy as a child of the waking object, and throws when no prefab has been
 * set.
 */
#include "platform/content/prefab_instance.h"

#include "platform/content/prefab.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace engine {

void PrefabInstance::awake() {
  if (instance_) return;
  if (!prefab) throw EngineError("PrefabInstance on '" + gameObject().name() + "' has no prefab");
  instance_ = Ref<GameObject>(prefab->instantiate(scene(), &transform()));
}

}  // namespace engine
