// Places a copy of a prefab under its object when the object wakes: how a scene or prefab file
// uses another prefab (the ground under a test scene, a bike on a track). The copy's root takes
// the object's pose; it is built once.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Prefab;

class PrefabInstance final : public Component {
 public:
  Ref<Prefab> prefab;

  void awake() override;
  // The copy, once built; nullptr before or when the prefab is missing.
  GameObject* instance() const { return instance_.get(); }

 private:
  Ref<GameObject> instance_;
};

}  // namespace engine
