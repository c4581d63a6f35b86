/*
 * Binds the names written in content files to C++ types, fields and callback methods.
 */
#include "platform/content/content_types.h"

#include "platform/content/log_line.h"
#include "platform/content/prefab.h"
#include "platform/content/prefab_instance.h"
#include "platform/content/prefab_spawner.h"
#include "platform/core/type_registry.h"

namespace engine {

// The quoted strings are what content files must spell, so changing one breaks the files that use
// it, while a C++ member can be renamed freely as long as its string stays.
void registerContentTypes(TypeRegistry& registry) {
  // GameObject, Component and Asset are registered by the registry itself.
  registry.add<Prefab>("Prefab");
  registry.add<PrefabInstance>("PrefabInstance").field("prefab", &PrefabInstance::prefab);
  registry.add<PrefabSpawner>("PrefabSpawner")
      .field("prefab", &PrefabSpawner::prefab)
      .field("spawnOnStart", &PrefabSpawner::spawnOnStart)
      .field("onSpawned", &PrefabSpawner::onSpawned)
      .method("Spawn", &PrefabSpawner::Spawn);
  registry.add<LogLine>("LogLine")
      .field("text", &LogLine::text)
      .method("Write", &LogLine::Write)
      .method("WriteOnOff", &LogLine::WriteOnOff);
}

}  // namespace engine
