/*
 * Spawns copies at the object's current world pose, from start or by direct call, and remembers
 * the latest one.
 */
#include "platform/content/prefab_spawner.h"

#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

void PrefabSpawner::start() {
  if (spawnOnStart) Spawn();
}

void PrefabSpawner::Spawn() {
  const Prefab* source = prefab.get();
  if (!source || !source->isLoaded()) {
    Log::error("PrefabSpawner on '" + gameObject().name() + "': no prefab to spawn" +
               (source ? " (" + source->resourcePath() + " did not load)" : std::string()));
    return;
  }
  lastSpawned_ = Ref<GameObject>(source->instantiate(scene(), transform().position(), transform().rotation()));
  // Runs after lastSpawned_ is set, so a callback can already reach the new copy.
  onSpawned.invoke();
}

}  // namespace engine
