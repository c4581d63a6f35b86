#include "events/on_trigger.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

// A collider carries the tag of its own object or of the body it moves with: the bike's colliders
// sit on its wheels and crash sensor, under the root that is tagged "Player".
void OnTrigger::relay(const engine::Collider& other, const engine::Ref<Vorlo::GameEvents::GameEvent>& event) const {
  const engine::Rigidbody* body = other.attachedRigidbody();
  const bool tagged =
      other.gameObject().compareTag(tagToDetect) || (body && body->gameObject().compareTag(tagToDetect));
  if (tagged && event) event->Raise();
}

void OnTrigger::onTriggerEnter(engine::Collider& other) { relay(other, onTriggerEnter_); }
void OnTrigger::onTriggerStay(engine::Collider& other) { relay(other, onTriggerStay_); }
void OnTrigger::onTriggerExit(engine::Collider& other) { relay(other, onTriggerExit_); }
