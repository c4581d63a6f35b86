// Lets the bike that a spawner has just made ride at once: input on, brakes off. A test scene's
// answer to its spawner (the test ground has no countdown to wait for); a race releases its bike
// when the countdown completes instead.
#pragma once

#include "platform/content/prefab_spawner.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class BikeRelease : public engine::Component {
 public:
  // The spawner whose latest copy is the bike.
  engine::Ref<engine::PrefabSpawner> spawner;

  // Releases the spawner's latest bike; a copy without a BicycleController is logged.
  void Release();
};
