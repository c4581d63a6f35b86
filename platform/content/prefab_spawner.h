// Makes copies of a prefab at its object's pose: one when it starts (unless told not to) and one
// each time `Spawn` is called (a callback, a delayed call, a script), then runs `onSpawned`, so that
// content can release what was made and raise an event about it. How a test scene brings a bike,
// and a new one after each crash.
//
// A prefab that cannot be built is logged once per attempt and nothing is spawned; `onSpawned` runs
// only for a copy that exists.
#pragma once

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Prefab;

class PrefabSpawner final : public Component {
 public:
  Ref<Prefab> prefab;
  // Spawn one copy when the component starts.
  bool spawnOnStart = true;
  // Calls made after each copy is in the scene (its components awake and enabled).
  CallbackList onSpawned;

  void start() override;
  // A new copy at this object's world pose, at the scene's root.
  void Spawn();

  // The latest copy while it exists (it may have removed itself since).
  GameObject* lastSpawned() const { return lastSpawned_.get(); }

 private:
  Ref<GameObject> lastSpawned_;
};

}  // namespace engine
