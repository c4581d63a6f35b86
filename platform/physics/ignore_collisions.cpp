/*
 * Collects the bodies on and below its object when enabled and switches off their collisions with
 * the listed bodies, then reverses that when disabled.
 */
#include "platform/physics/ignore_collisions.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void IgnoreCollisions::onEnable() {
  std::vector<Rigidbody*> found;
  gameObject().getComponentsInChildren(found);
  own_.assign(found.begin(), found.end());
  apply(true);
}

void IgnoreCollisions::onDisable() { apply(false); }

void IgnoreCollisions::apply(bool ignore) {
  PhysicsWorld& world = PhysicsWorld::ensure(scene());
  for (const Ref<Rigidbody>& mine : own_) {
    // `with` is read afresh on each call, so it must stay unchanged while enabled for the same
    // pairs to be restored.
    for (const Ref<Rigidbody>& other : with) {
      if (mine && other && mine.get() != other.get()) world.ignoreCollisions(*mine, *other, ignore);
    }
  }
}

}  // namespace engine
