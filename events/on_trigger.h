// Raises game events when a tagged collider enters, stays in (every physics step) or leaves its
// object's trigger volume.
#pragma once

#include <string>

#include "events/events_types.h"
#include "events/game_event.h"
#include "platform/core/component.h"

class OnTrigger : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  friend void ::registerEventsTypes(engine::TypeRegistry&);

  void relay(const engine::Collider& other, const engine::Ref<Vorlo::GameEvents::GameEvent>& event) const;

  engine::Ref<Vorlo::GameEvents::GameEvent> onTriggerEnter_;  // "onTriggerEnter": raised on entry; optional
  engine::Ref<Vorlo::GameEvents::GameEvent> onTriggerStay_;   // "onTriggerStay": raised each step inside; optional
  engine::Ref<Vorlo::GameEvents::GameEvent> onTriggerExit_;   // "onTriggerExit": raised on leaving; optional
  std::string tagToDetect = "Player";                         // the tag the other collider's object must carry
};
