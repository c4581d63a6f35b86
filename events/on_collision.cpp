#include "events/on_collision.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"

void OnCollision::onCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) contactBegan(*collision.gameObject);
}

void OnCollision::contactBegan(const engine::GameObject& other) {
  if (!allowMultiEvents && alreadyCalled) return;
  // An untagged contact does not count as handled: the component stays armed.
  if (!other.compareTag(tagToDetect)) return;
  if (CollisionGameEvent) CollisionGameEvent->Raise();
  alreadyCalled = true;
}
