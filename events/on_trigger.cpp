#include "events/on_trigger.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"

void OnTrigger::relay(const engine::Collider& other, const engine::Ref<Vorlo::GameEvents::GameEvent>& event) const {
  if (other.gameObject().compareTag(tagToDetect) && event) event->Raise();
}

void OnTrigger::onTriggerEnter(engine::Collider& other) { relay(other, onTriggerEnter_); }
void OnTrigger::onTriggerStay(engine::Collider& other) { relay(other, onTriggerStay_); }
void OnTrigger::onTriggerExit(engine::Collider& other) { relay(other, onTriggerExit_); }
